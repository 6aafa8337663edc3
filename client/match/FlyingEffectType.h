#pragma once
#include <cstdint>

// Effects that fly to a point and give themselves back when they arrive.
enum class FlyingEffectType : std::int32_t {
    FlyingSuccess = 0,
    FlyingItemPuzzle = 1,
    FlyingItemExp = 2,
    FlyingItemChest = 3,
    FlyingItemDoubleXP = 4,
    FlyingItemDoubleCoin = 5,
    FlyingItemInstantWin = 6,
    FlyingItemMoneySquare = 7,
    PuzzleLoop = 8,
};
