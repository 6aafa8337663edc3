// Every number a wire member carries for a named kind: both ends and stored rows rely on them,
// so renumbering one is a protocol change this table has to be changed for.
#include "protocol/BingoLines.h"
#include "protocol/WireNumbers.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Pins the numbers that named constants travel under, then the board cells each bingo line code
// stands for. Each table row pairs a constant's present value with a literal, and one
// parameterised test compares the two, so a renumbered constant fails under its own row. The line
// tests go from code to line through LineOfCode, from line to cells through Shape, and from line
// to bit through LineBit.
struct WireNumber {
    const char* name;
    // Taken from the code under test, while wire is typed out as a literal; deriving both from the
    // constant would make the comparison pass after any renumbering.
    int value;
    int wire;
};

// GoogleTest finds this by argument-dependent lookup and shows the name for a failing row; without
// it the parameter would be printed as raw bytes.
void PrintTo(const WireNumber& c, std::ostream* os) { *os << c.name; }

class WireNumbers : public testing::TestWithParam<WireNumber> {};

TEST_P(WireNumbers, KeepTheirNumber) { EXPECT_EQ(GetParam().value, GetParam().wire); }

using protocol::Wire;
using enum BingoLineRowType;

// Item kinds run from 0 to 7, so MAX is 8 and a kind added before it shifts that row too; the
// puzzle and exp cells stand apart at 100 and 101. Line codes start at 1: rows take 1 to 5,
// columns 6 to 10, then the two diagonals and the corners up to 13.
INSTANTIATE_TEST_SUITE_P(
    Protocol, WireNumbers,
    testing::Values(
        WireNumber{"item none", Wire(ItemType::None), 0}, WireNumber{"free daub", Wire(ItemType::FreeDaub), 1},
        WireNumber{"double daub", Wire(ItemType::DoubleDaub), 2}, WireNumber{"chest", Wire(ItemType::Chest), 3},
        WireNumber{"double xp", Wire(ItemType::DoubleXP), 4}, WireNumber{"double coin", Wire(ItemType::DoubleCoin), 5},
        WireNumber{"instant win", Wire(ItemType::InstantWin), 6},
        WireNumber{"money square", Wire(ItemType::MoneySquare), 7},
        WireNumber{"item kinds end", Wire(ItemType::MAX), 8}, WireNumber{"puzzle cell", Wire(ItemType::Puzzle), 100},
        WireNumber{"exp cell", Wire(ItemType::Exp), 101}, WireNumber{"row 0", Wire(BINGO_LINE_ROW_0), 1},
        WireNumber{"row 1", Wire(BINGO_LINE_ROW_1), 2}, WireNumber{"row 2", Wire(BINGO_LINE_ROW_2), 3},
        WireNumber{"row 3", Wire(BINGO_LINE_ROW_3), 4}, WireNumber{"row 4", Wire(BINGO_LINE_ROW_4), 5},
        WireNumber{"column 0", Wire(BINGO_LINE_COLUMN_0), 6}, WireNumber{"column 1", Wire(BINGO_LINE_COLUMN_1), 7},
        WireNumber{"column 2", Wire(BINGO_LINE_COLUMN_2), 8}, WireNumber{"column 3", Wire(BINGO_LINE_COLUMN_3), 9},
        WireNumber{"column 4", Wire(BINGO_LINE_COLUMN_4), 10},
        WireNumber{"diagonal from upper left", Wire(BINGO_LINE_UP_LEFT), 11},
        WireNumber{"diagonal from upper right", Wire(BINGO_LINE_UP_RIGHT), 12},
        WireNumber{"corners", Wire(BINGO_LINE_CORNER), 13},
        WireNumber{"reward power-up", protocol::RewardType::PowerUp, 1},
        WireNumber{"reward coin", protocol::RewardType::Coin, 2},
        WireNumber{"reward exp", protocol::RewardType::Exp, 3},
        WireNumber{"reward ball", protocol::RewardType::Ball, 4},
        WireNumber{"guest sign-in", protocol::SocialType::Guest, 1},
        WireNumber{"social sign-in", protocol::SocialType::Social, 2},
        WireNumber{"free spin", protocol::SpinKind::Free, 1}, WireNumber{"coin spin", protocol::SpinKind::Coin, 2},
        WireNumber{"video spin", protocol::SpinKind::Video, 3},
        WireNumber{"friend request message", protocol::MessageType::FriendRequest, 1},
        WireNumber{"notice message", protocol::MessageType::Notice, 2},
        WireNumber{"ball request message", protocol::MessageType::BallRequest, 3},
        WireNumber{"accept made friends", protocol::AcceptResult::MadeFriends, 1},
        WireNumber{"accept gave a ball", protocol::AcceptResult::GaveBall, 2},
        WireNumber{"coin purchase", protocol::PurchaseType::Coins, 1},
        WireNumber{"starter pack purchase", protocol::PurchaseType::StarterPack, 2},
        WireNumber{"power pack purchase", protocol::PurchaseType::PowerPack, 3},
        WireNumber{"purchase credited", protocol::kPurchaseCredited, 1},
        WireNumber{"video before a match", protocol::VideoPlace::PowerUpOffer, 1},
        WireNumber{"video in the coin shop", protocol::VideoPlace::CoinShop, 3},
        WireNumber{"video in the power-up shop", protocol::VideoPlace::PowerUpShop, 4},
        WireNumber{"video for daily bingo balls", protocol::VideoPlace::DailyBingoBalls, 6}));

using Cells = std::vector<std::pair<int, int>>;

// Takes only the first size entries of cells, so a comparison checks the count and the order as
// well as the positions: the corners give four cells, the other lines five.
Cells CellsOf(BingoLineRowType line) {
    const auto shape = protocol::Shape(line);
    return {shape.cells.begin(), shape.cells.begin() + shape.size};
}

// The layout both the card and the server's check read the codes by.
TEST(BingoLines, EachCodeLiesWhereItsNameSays) {
    for (int r = 0; r < 5; ++r) {
        // Pairs are row, then column. For r = 2, code 3 must give (2,0) to (2,4), and code 8 below
        // must give (0,2) to (4,2).
        EXPECT_EQ(CellsOf(*protocol::LineOfCode(1 + r)), (Cells{{r, 0}, {r, 1}, {r, 2}, {r, 3}, {r, 4}})) << r;
        EXPECT_EQ(CellsOf(*protocol::LineOfCode(6 + r)), (Cells{{0, r}, {1, r}, {2, r}, {3, r}, {4, r}})) << r;
    }
    EXPECT_EQ(CellsOf(BINGO_LINE_UP_LEFT), (Cells{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    // Row and column add up to 4 in each cell, running down from the top right.
    EXPECT_EQ(CellsOf(BINGO_LINE_UP_RIGHT), (Cells{{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}));
    EXPECT_EQ(CellsOf(BINGO_LINE_CORNER), (Cells{{0, 0}, {0, 4}, {4, 0}, {4, 4}}));
}

TEST(BingoLines, CodesAndBitsCoverEachLineOnce) {
    std::set<int> bits;
    for (auto line : protocol::kLines) {
        // Compares the optional itself, so a code that maps to no line fails here without being
        // dereferenced.
        EXPECT_EQ(protocol::LineOfCode(Wire(line)), line);
        bits.insert(protocol::LineBit(line));
    }
    // The set merges equal bits, so two lines sharing one would leave fewer than these thirteen
    // entries.
    EXPECT_EQ(bits, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // 0 and 14 lie just outside the codes 1 to 13 and must give no line.
    EXPECT_FALSE(protocol::LineOfCode(0));
    EXPECT_FALSE(protocol::LineOfCode(14));
}

}  // namespace
