#pragma once
#include <vector>

#include "client/ui/SceneSingleton.h"
#include "client/ui/SpriteLoader.h"

// The match's pictures: item icons, daub marks, result marks and rank tiers.
class IngameSpriteManager final : public SceneSingleton<IngameSpriteManager> {
public:
    engine::Sprite itemEmptySpr;
    std::vector<engine::Sprite> itemSprs;  // by item id - 1
    engine::Sprite freeMarkSpr, markSpr, freeBingoSpr, bingoSpr;
    engine::Sprite resultCheck, resultMiss;
    std::vector<engine::Sprite> resultBinoSprs;  // 1, 2, 3, 4+ bingos
    std::vector<engine::Sprite> rankSprs;        // by tier

    void Fill(SpriteLoader& loader);
};
