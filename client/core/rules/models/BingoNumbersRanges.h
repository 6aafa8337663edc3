#pragma once

namespace Tarsel::Code::Infrastructure {

// The numbers each letter owns, both ends inclusive.
struct BingoNumbersRanges {
    static constexpr int FromB = 1, ToB = 15;
    static constexpr int FromI = 16, ToI = 30;
    static constexpr int FromN = 31, ToN = 45;
    static constexpr int FromG = 46, ToG = 60;
    static constexpr int FromO = 61, ToO = 75;

    // Column 0..4 of a ball number 1..75; -1 for any other value.
    static constexpr int ColumnOf(int number) { return number >= FromB && number <= ToO ? (number - 1) / 15 : -1; }
    static constexpr int From(int column) { return column * 15 + 1; }
    static constexpr int To(int column) { return column * 15 + 15; }
};

}  // namespace Tarsel::Code::Infrastructure
