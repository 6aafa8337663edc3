#pragma once
// A 75-ball card: five columns B I N G O owning 1-15, 16-30, 31-45, 46-60, 61-75, free centre.
#include <array>

#include "server/rules/Random.h"

namespace server::rules {

inline constexpr int kCardSize = 5;
inline constexpr int kFreeCentre = 76;
inline constexpr int kBallCount = 75;

// cells[row][column]; column 0 is B; cells[2][2] is the free centre.
struct Card {
    std::array<std::array<int, kCardSize>, kCardSize> cells{};
};

// Lowest number of a column (B 1, I 16, ...); the column holds the next 15.
constexpr int ColumnFirst(int column) { return column * 15 + 1; }

// 24 distinct numbers, each in its column's range, in random order down the column.
Card DealCard(Random& rng);

}  // namespace server::rules
