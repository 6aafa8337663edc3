#pragma once
#include <array>

namespace Tarsel::Code::Infrastructure::Models {

// A card's numbers [row][column]: row 0 at the top, column 0 the B column, 76 at [2][2].
using NumberGrid = std::array<std::array<int, 5>, 5>;

}  // namespace Tarsel::Code::Infrastructure::Models
