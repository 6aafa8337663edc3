#pragma once
#include <string_view>
#include <vector>

#include "tools/synth/Track.h"

namespace synth {

// One generated clip: its file name without extension, the sound folder it belongs in
// ("Sfx" or "Bgm") and how it is made.
struct Recipe {
    std::string_view name;
    std::string_view folder;
    Track (*make)();
};

const std::vector<Recipe>& Recipes();
const Recipe* FindRecipe(std::string_view name);

}  // namespace synth
