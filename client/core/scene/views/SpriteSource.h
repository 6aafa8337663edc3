#pragma once
#include <functional>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace Tarsel::Code::Infrastructure::Views {

// Where the match scene takes its pictures by name: the game's atlas once the program
// registers it, nothing before (images then draw as plain colours or not at all).
struct SpriteSource {
    using Lookup = std::function<engine::Sprite(std::string_view name)>;
    // An empty lookup goes back to no pictures.
    static void Set(Lookup lookup);
    // An invalid sprite when no lookup is set or it has no picture of that name.
    static engine::Sprite Get(std::string_view name);
};

}  // namespace Tarsel::Code::Infrastructure::Views
