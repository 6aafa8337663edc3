#pragma once
// The daily bingo: one card per player per day, one server-drawn ball per call.
#include <array>
#include <optional>
#include <vector>

#include "server/rules/Random.h"

namespace server::rules {

inline constexpr int kDailyFreeCell = 99;  // the daily card's free centre as the wire shows it

enum DailyMark { Unmarked = 0, Marked = 1, MarkedInLine = 2 };

struct DailyCard {
    std::array<std::array<int, 5>, 5> base{};    // numbers; 99 at the centre
    std::array<std::array<int, 5>, 5> marked{};  // DailyMark per cell
    std::vector<int> drawn;                      // numbers called today, in order
    std::vector<int> lines;                      // line codes completed so far, ascending
};

struct BallCall {
    int number = 0;
    bool marked = false;  // this call marked a cell
    int row = -1;         // the cell holding the number, or -1 when it is not on the card
    int column = -1;
    std::vector<int> newLines;  // line codes this call completed
    int totalLines = 0;
};

DailyCard NewDailyCard(Random& rng);

// Draws a number not yet called today and marks it; none once all 75 have been called.
std::optional<BallCall> CallBall(DailyCard& card, Random& rng);

}  // namespace server::rules
