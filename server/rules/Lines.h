#pragma once
// The 13 patterns of a card, by their wire codes (BingoLineRowType, laid out in protocol/BingoLines.h).
#include <array>
#include <utility>
#include <vector>

#include "protocol/BingoLines.h"

namespace server::rules {

inline constexpr int kLineCount = protocol::kLineCount;

// The (row, column) cells of a line code; empty for any other code.
inline std::vector<std::pair<int, int>> LineCells(int code) {
    const auto line = protocol::LineOfCode(code);
    if (!line) return {};
    const auto shape = protocol::Shape(*line);
    return {shape.cells.begin(), shape.cells.begin() + shape.size};
}

// The codes of every complete line, ascending; `marked(row, column)` tells whether a cell is marked.
template <typename Marked>
std::vector<int> CompleteLines(Marked&& marked) {
    std::vector<int> codes;
    for (auto line : protocol::kLines) {
        bool complete = true;
        for (auto [r, c] : LineCells(protocol::Wire(line))) complete = complete && marked(r, c);
        if (complete) codes.push_back(protocol::Wire(line));
    }
    return codes;
}

// Most lines a card can hold with `marks` marked cells, the free centre among them
// (index = marks, 0 to 25; checked against every subset of cells by the tests).
inline constexpr std::array<int, 26> kMaxLinesForMarks = {0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3,  3,  4,
                                                          4, 5, 5, 6, 7, 7, 8, 8, 9, 9, 10, 11, 13};

}  // namespace server::rules
