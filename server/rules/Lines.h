#pragma once
// The 13 patterns of a card, by their wire codes: 1-5 rows 0-4, 6-10 columns 0-4,
// 11 the diagonal from the upper left, 12 the diagonal from the upper right, 13 the four corners.
#include <array>
#include <utility>
#include <vector>

namespace server::rules {

inline constexpr int kLineCount = 13;

// The (row, column) cells of a line code; empty for any other code.
inline std::vector<std::pair<int, int>> LineCells(int code) {
    std::vector<std::pair<int, int>> cells;
    if (code >= 1 && code <= 5) {
        for (int c = 0; c < 5; ++c) cells.emplace_back(code - 1, c);
    } else if (code >= 6 && code <= 10) {
        for (int r = 0; r < 5; ++r) cells.emplace_back(r, code - 6);
    } else if (code == 11) {
        for (int i = 0; i < 5; ++i) cells.emplace_back(i, i);
    } else if (code == 12) {
        for (int i = 0; i < 5; ++i) cells.emplace_back(i, 4 - i);
    } else if (code == 13) {
        cells = {{0, 0}, {0, 4}, {4, 0}, {4, 4}};
    }
    return cells;
}

// The codes of every complete line, ascending; `marked(row, column)` tells whether a cell is marked.
template <typename Marked>
std::vector<int> CompleteLines(Marked&& marked) {
    std::vector<int> codes;
    for (int code = 1; code <= kLineCount; ++code) {
        bool complete = true;
        for (auto [r, c] : LineCells(code)) complete = complete && marked(r, c);
        if (complete) codes.push_back(code);
    }
    return codes;
}

// Most lines a card can hold with `marks` marked cells, the free centre among them
// (index = marks, 0 to 25; checked against every subset of cells by the tests).
inline constexpr std::array<int, 26> kMaxLinesForMarks = {
    0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 7, 7, 8, 8, 9, 9, 10, 11, 13};

}  // namespace server::rules
