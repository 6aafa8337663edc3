/*
 * Gets sprites by name through the lookup, one at a time or as lists. The lists go through Get, so
 * a missing sprite keeps its place as an invalid one and later indices don't shift.
 */
#include "client/ui/SpriteLoader.h"

#include <spdlog/spdlog.h>

engine::Sprite SpriteLoader::Get(std::string_view name) {
    engine::Sprite sprite = _lookup ? _lookup(name) : engine::Sprite{};
    if (!sprite.IsValid() && _missing.insert(std::string(name)).second)
        spdlog::warn("sprite {}: not in the art; drawn as nothing", name);
    return sprite;
}

std::vector<engine::Sprite> SpriteLoader::Series(std::string_view prefix, int first, int last) {
    std::vector<engine::Sprite> out;
    // Both ends count: "x", 1, 3 gives x_1, x_2 and x_3. When first is above last the list is
    // empty.
    for (int i = first; i <= last; ++i) out.push_back(Get(std::string(prefix) + "_" + std::to_string(i)));
    return out;
}

std::vector<engine::Sprite> SpriteLoader::List(std::initializer_list<std::string_view> names) {
    std::vector<engine::Sprite> out;
    for (auto name : names) out.push_back(Get(name));
    return out;
}

std::vector<engine::Sprite> SpriteLoader::PowerUps() {
    // Order matters: item kind 3 reads index 2, item_Chest.
    return List({"item_FreeDaub", "item_DoubleDaub", "item_Chest", "item_DoubleXP", "item_DoubleCoin",
                 "item_InstantWin", "item_MoneySquare"});
}
