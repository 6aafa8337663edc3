#pragma once
#include <array>
#include <string>

// What one card achieved, filled at the end of the match for the result tally.
struct BingoUIDataItem {
    int number = 0;      // 76 for the centre
    std::string sprite;  // "resultCheck" when daubed, "resultMiss" with an end mark, else empty
    bool missed = false;
};

struct BingoUIDataResult {
    int cardPuzzle = 0;
    int cardExp = 0;
    int bingoCount = 0;
    int instantWinCount = 0;
};

struct BingoUIData {
    std::array<BingoUIDataItem, 25> items{};  // row by row: index = row * 5 + column
    BingoUIDataResult result;
};
