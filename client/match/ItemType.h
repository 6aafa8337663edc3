#pragma once
#include <cstdint>

// Power-up kinds that can lie on a card cell; Puzzle and Exp are placed by the match itself.
enum class ItemType : std::int32_t {
    None = 0,
    FreeDaub = 1,
    DoubleDaub = 2,
    Chest = 3,
    DoubleXP = 4,
    DoubleCoin = 5,
    InstantWin = 6,
    MoneySquare = 7,
    MAX = 8,
    Puzzle = 100,
    Exp = 101,
};
