/*
 * Plays the daily card ball by ball with fixed seeds, checking the marks and lines that CallBall
 * reports against the card it changes. The last test checks the table of most lines per number of
 * marks by trying every possible card.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "server/rules/DailyCard.h"
#include "server/rules/Lines.h"

using namespace server::rules;

TEST(DailyCard, StartsWithTheFreeCentreMarked) {
    Random rng(7);
    auto card = NewDailyCard(rng);
    EXPECT_EQ(card.base[2][2], kDailyFreeCell);
    EXPECT_EQ(card.marked[2][2], Marked);
    int marked = 0;
    for (auto& row : card.marked) marked += static_cast<int>(std::count(row.begin(), row.end(), Marked));
    EXPECT_EQ(marked, 1);
}

TEST(DailyCard, EveryCallDrawsANewNumberUntilAllAreCalled) {
    Random rng(11);
    auto card = NewDailyCard(rng);
    std::set<int> seen;
    int lines = 0;
    for (int i = 0; i < 75; ++i) {
        auto call = CallBall(card, rng);
        ASSERT_TRUE(call);
        // insert reports false for a number already in the set, which catches a repeated ball.
        EXPECT_TRUE(seen.insert(call->number).second) << "number repeated: " << call->number;
        EXPECT_GE(call->number, 1);
        EXPECT_LE(call->number, 75);
        // A row of 0 or more means the number is on the card.
        if (call->row >= 0) {
            EXPECT_EQ(card.base[call->row][call->column], call->number);
            EXPECT_TRUE(call->marked);
            // Not compared with Marked, because a ball that completes a line leaves its cell as
            // MarkedInLine.
            EXPECT_NE(card.marked[call->row][call->column], Unmarked);
        }
        lines += static_cast<int>(call->newLines.size());
        // totalLines includes this call's new lines, so the running sum is updated first.
        EXPECT_EQ(call->totalLines, lines);
    }
    EXPECT_EQ(lines, kLineCount);
    // All 75 numbers are used up, so a further call returns nothing.
    EXPECT_FALSE(CallBall(card, rng));
}

TEST(DailyCard, ACompletedLineMarksItsCellsAsInALine) {
    Random rng(5);
    auto card = NewDailyCard(rng);
    // Call until the first line appears, then check every cell of it carries the line mark.
    for (int i = 0; i < 75; ++i) {
        auto call = CallBall(card, rng);
        ASSERT_TRUE(call);
        if (call->newLines.empty()) continue;
        for (int code : call->newLines)
            for (auto [r, c] : LineCells(code)) EXPECT_EQ(card.marked[r][c], MarkedInLine);
        return;
    }
    FAIL() << "no line after 75 balls";
}

TEST(Lines, MaxLinesTableHoldsForEveryMarkedSubset) {
    std::vector<unsigned> masks;
    for (int code = 1; code <= kLineCount; ++code) {
        unsigned mask = 0;
        // Each cell gets one bit, row by row: the centre, row 2 column 2, is bit 12.
        for (auto [r, c] : LineCells(code)) mask |= 1u << (r * 5 + c);
        masks.push_back(mask);
    }
    // Indexed by the number of marks, 0 to 25. Entry 0 stays 0, as the centre always counts as one
    // mark.
    std::array<int, 26> best{};
    for (unsigned cells = 0; cells < (1u << 25); ++cells) {
        if (!(cells & (1u << 12))) continue;  // the free centre is always marked
        int lines = 0;
        // A line is complete when all of its bits are set; the comparison then adds 1.
        for (auto m : masks) lines += (cells & m) == m;
        int marks = __builtin_popcount(cells);
        best[marks] = std::max(best[marks], lines);
    }
    EXPECT_EQ(best, kMaxLinesForMarks);
}
