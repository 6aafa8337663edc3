// The 13 patterns, recognised after every daub, on the standard grid:
//   row r = 1+r, 16+r, (31 32 76 33 34)[r], 46+r, 61+r.
#include <bit>

#include "tests/client/core/RulesFixture.h"

namespace rules_test {
namespace {

// The mask has one bit per pattern: rows in bits 0 to 4, columns in 5 to 9, then the two diagonals
// and the corners. All 13 together are 0x1FFF.
constexpr std::uint16_t Row(int r) { return 1u << r; }
constexpr std::uint16_t Column(int c) { return 1u << (5 + c); }
constexpr std::uint16_t DiagonalDown = 1u << 10;  // [i, i]
constexpr std::uint16_t DiagonalUp = 1u << 11;    // [i, 4 - i]
constexpr std::uint16_t Corners = 1u << 12;

struct PatternCase {
    const char* name;
    std::vector<int> daubs;  // called and touched, in order
    std::uint16_t complete;
    int roomBingos;  // how many times the room's counter goes down
};

class CardPatterns : public RulesMatch, public testing::WithParamInterface<PatternCase> {};

// The same result is checked in several forms: the bit mask, the count, the list of cells and the
// mark on each cell. They must agree after the last daub, whatever order the patterns were
// completed in.
TEST_P(CardPatterns, AreRecognisedAfterEveryDaub) {
    const auto& c = GetParam();
    auto& card = AddCard();
    CallAndDaub(card, c.daubs);

    EXPECT_EQ(card.CompletePatterns(), c.complete);
    EXPECT_EQ(card.BingoCount(), std::popcount(c.complete));
    EXPECT_EQ(card.CheckForBingo().size(), static_cast<std::size_t>(std::popcount(c.complete)));
    // The room goes down once per daub that completes something, however many patterns it
    // completes, so this can be less than the pattern count.
    EXPECT_FLOAT_EQ(match.remainBingo, 20.0f - c.roomBingos);
    // Cells of complete patterns carry the bingo mark, other daubed cells the daub mark.
    std::vector<int> inPatterns;
    // Joins the cells of the completed patterns; a number may occur several times, which does no
    // harm to the search below.
    for (const auto& pattern : card.CheckForBingo())
        inPatterns.insert(inPatterns.end(), pattern.begin(), pattern.end());
    for (int r = 0; r < 5; ++r)
        for (int c2 = 0; c2 < 5; ++c2) {
            const auto& cell = card.Cell(r, c2);
            // A cell shared with an unfinished pattern still carries the bingo mark as long as one
            // of its patterns is complete.
            bool inPattern = std::find(inPatterns.begin(), inPatterns.end(), cell.number) != inPatterns.end();
            auto expected = !cell.marked ? Models::CellMark::None
                            : inPattern  ? Models::CellMark::Bingo
                                         : Models::CellMark::Success;
            EXPECT_EQ(cell.mark, expected) << "cell " << cell.number;
        }
}

// With the top and bottom rows, 61 closes row 0, then 65 closes row 4 and the corners together:
// three patterns, but the room drops by 2. On the whole card, 5, 20, 34 and 50 each close a
// column, 61 closes row 0 and a diagonal, 62 to 64 a row each, and 65 the last four patterns: 13
// patterns in 9 daubs.
INSTANTIATE_TEST_SUITE_P(
    Rules, CardPatterns,
    testing::Values(
        PatternCase{"centre alone is no pattern", {}, 0, 0},
        PatternCase{"four of a row is no pattern", {1, 16, 31, 46}, 0, 0},
        PatternCase{"row 0", {1, 16, 31, 46, 61}, Row(0), 1}, PatternCase{"row 1", {2, 17, 32, 47, 62}, Row(1), 1},
        PatternCase{"row 2 through the centre", {3, 18, 48, 63}, Row(2), 1},
        PatternCase{"row 3", {4, 19, 33, 49, 64}, Row(3), 1}, PatternCase{"row 4", {5, 20, 34, 50, 65}, Row(4), 1},
        PatternCase{"column B", {1, 2, 3, 4, 5}, Column(0), 1},
        PatternCase{"column I", {16, 17, 18, 19, 20}, Column(1), 1},
        PatternCase{"column N through the centre", {31, 32, 33, 34}, Column(2), 1},
        PatternCase{"column G", {46, 47, 48, 49, 50}, Column(3), 1},
        PatternCase{"column O", {61, 62, 63, 64, 65}, Column(4), 1},
        PatternCase{"diagonal from the top left", {1, 17, 49, 65}, DiagonalDown, 1},
        PatternCase{"diagonal from the top right", {61, 47, 19, 5}, DiagonalUp, 1},
        PatternCase{"four corners", {1, 61, 5, 65}, Corners, 1},
        PatternCase{"one daub completes a row and a column", {2, 3, 4, 5, 16, 31, 46, 61, 1}, Row(0) | Column(0), 1},
        PatternCase{"one corner daub completes four patterns",
                    {16, 31, 46, 61, 2, 3, 4, 5, 17, 49, 65, 1},
                    Row(0) | Column(0) | DiagonalDown | Corners,
                    1},
        PatternCase{"top and bottom rows also close the corners",
                    {1, 16, 31, 46, 61, 5, 20, 34, 50, 65},
                    Row(0) | Row(4) | Corners,
                    2},
        PatternCase{"fourth corner after two corners were in a row", {1, 16, 31, 46, 61, 5, 65}, Row(0) | Corners, 2},
        PatternCase{"both diagonals share the centre",
                    {1, 17, 49, 65, 61, 47, 19, 5},
                    DiagonalDown | DiagonalUp | Corners,
                    2},
        PatternCase{"the whole card",
                    {1, 2, 3, 4, 5, 16, 17, 18, 19, 20, 31, 32, 33, 34, 46, 47, 48, 49, 50, 61, 62, 63, 64, 65},
                    0x1FFF,
                    9}),  // new patterns at 5, 20, 34, 50, 61, 62, 63, 64, 65
    [](const auto& info) { return Slug(info.param.name); });

// Repeating a touch on a cell of a finished row must not count that row again: the room stays at
// 20 - 1 = 19 and the sound is not played a second time.
TEST_F(RulesMatch, DaubOnAnAlreadyDaubedCellChangesNoPattern) {
    auto& card = AddCard();
    CallAndDaub(card, {1, 16, 31, 46, 61});
    int exp = card.CardExp();
    EXPECT_EQ(Touch(card, 1), Models::DaubResult::AlreadyMarked);
    EXPECT_EQ(card.BingoCount(), 1);
    EXPECT_EQ(card.CardExp(), exp);
    EXPECT_FLOAT_EQ(match.remainBingo, 19.0f);
    EXPECT_EQ(sound.Count("bt_ingame_bingo_1"), 1);
}

// The sound's number is the card's total after the daub, capped at 5. The daub of 65 lifts the
// total from 2 to 4, so sound 3 is never heard. Row 4 brings it to 5, and column O to 6, which
// plays sound 5 again.
TEST_F(RulesMatch, BingoSoundFollowsTheCountAndStopsAtFive) {
    auto& card = AddCard();
    CallAndDaub(card, {1, 16, 31, 46, 61});  // 1 pattern
    CallAndDaub(card, {2, 3, 4, 5});         // column B, 2
    CallAndDaub(card, {17, 49, 65});         // diagonal and corners, 4
    CallAndDaub(card, {20, 34, 50});         // row 4, 5
    CallAndDaub(card, {62, 63, 64});         // column O and more, 6+
    EXPECT_GE(card.BingoCount(), 6);
    EXPECT_EQ(sound.Count("bt_ingame_bingo_1"), 1);
    EXPECT_EQ(sound.Count("bt_ingame_bingo_2"), 1);
    EXPECT_EQ(sound.Count("bt_ingame_bingo_4"), 1);
    EXPECT_EQ(sound.Count("bt_ingame_bingo_5"), 2);
    EXPECT_EQ(sound.Count("bt_ingame_bingo_3"), 0);
}

}  // namespace
}  // namespace rules_test
