#pragma once
// The seed files' text, in wire order, as the build embedded them.
#include <string_view>
#include <utility>
#include <vector>

namespace server::seed {

const std::vector<std::pair<std::string_view, std::string_view>>& SeedTexts();

}  // namespace server::seed
