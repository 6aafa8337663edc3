#pragma once
// Where each of the 13 line codes lies on a 5 x 5 card, so the card that finds lines and the
// server that checks them agree cell for cell.
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "protocol/WireNumbers.h"

namespace protocol {

inline constexpr int kCardSide = 5;
inline constexpr int kLineCount = 13;

// The factor on a card's experience at the end of a match, by its bingos and instant wins
// together (5 and more take the last); the card tallies it and the server bounds by it.
inline constexpr std::array<double, 6> kBingoExpFactors = {1.0, 1.1, 1.4, 1.6, 1.8, 2.0};

// The cells of one line as (row, column); the corners use the first four.
struct LineShape {
    int size = 0;
    std::array<std::pair<int, int>, kCardSide> cells{};
};

// The line of a code, in code order: every line code and only those.
inline constexpr std::array<BingoLineRowType, kLineCount> kLines{
    BingoLineRowType::BINGO_LINE_ROW_0,    BingoLineRowType::BINGO_LINE_ROW_1,    BingoLineRowType::BINGO_LINE_ROW_2,
    BingoLineRowType::BINGO_LINE_ROW_3,    BingoLineRowType::BINGO_LINE_ROW_4,    BingoLineRowType::BINGO_LINE_COLUMN_0,
    BingoLineRowType::BINGO_LINE_COLUMN_1, BingoLineRowType::BINGO_LINE_COLUMN_2, BingoLineRowType::BINGO_LINE_COLUMN_3,
    BingoLineRowType::BINGO_LINE_COLUMN_4, BingoLineRowType::BINGO_LINE_UP_LEFT,  BingoLineRowType::BINGO_LINE_UP_RIGHT,
    BingoLineRowType::BINGO_LINE_CORNER,
};

// The place of a line among kLines, which is also its bit in a set of complete lines.
constexpr int LineBit(BingoLineRowType line) { return Wire(line) - Wire(BingoLineRowType::BINGO_LINE_ROW_0); }

// The line of a wire code; none for a number that names no line.
constexpr std::optional<BingoLineRowType> LineOfCode(int code) {
    for (auto line : kLines)
        if (Wire(line) == code) return line;
    return std::nullopt;
}

constexpr LineShape Shape(BingoLineRowType line) {
    using enum BingoLineRowType;
    constexpr int last = kCardSide - 1;
    if (line == BINGO_LINE_CORNER) return {4, {{{0, 0}, {0, last}, {last, 0}, {last, last}}}};
    LineShape shape{kCardSide, {}};
    const int bit = LineBit(line);
    for (int i = 0; i < kCardSide; ++i)
        shape.cells[i] = bit < LineBit(BINGO_LINE_COLUMN_0)  ? std::pair{bit - LineBit(BINGO_LINE_ROW_0), i}
                         : bit < LineBit(BINGO_LINE_UP_LEFT) ? std::pair{i, bit - LineBit(BINGO_LINE_COLUMN_0)}
                         : line == BINGO_LINE_UP_LEFT        ? std::pair{i, i}
                                                             : std::pair{i, last - i};
    return shape;
}

static_assert(LineBit(kLines.back()) == kLineCount - 1, "the line codes run without gaps");

}  // namespace protocol
