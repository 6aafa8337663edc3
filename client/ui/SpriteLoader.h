#pragma once
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

// Fetches the sprite holders' pictures by name from the art; a name the art lacks is logged
// once and gives an invalid sprite (drawn as nothing).
class SpriteLoader {
public:
    using Lookup = std::function<engine::Sprite(std::string_view)>;
    explicit SpriteLoader(Lookup lookup) : _lookup(std::move(lookup)) {}

    engine::Sprite Get(std::string_view name);
    // prefix_first ... prefix_last.
    std::vector<engine::Sprite> Series(std::string_view prefix, int first, int last);
    std::vector<engine::Sprite> List(std::initializer_list<std::string_view> names);
    // The seven power-ups' pictures, indexed by item kind - 1; both sprite holders carry them.
    std::vector<engine::Sprite> PowerUps();

private:
    Lookup _lookup;
    std::set<std::string, std::less<>> _missing;
};
