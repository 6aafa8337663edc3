#pragma once
#include "client/core/rules/models/BingoLetter.h"

namespace Tarsel::Code::Infrastructure::Models {

enum class CellMark { None, Success, Bingo };

// One cell of a card: what the card's rules know of it. The card changes it; others read it.
struct CardNumberModel {
    BingoLetter columnLetter = BingoLetter::B;
    int verticalIndex = 0;
    int number = 0;
    int itemIndex = 0;          // the ItemType lying on the cell, 0 when none
    bool itemOnTheWay = false;  // an item is flying to the cell; it counts as occupied
    bool marked = false;
    CellMark mark = CellMark::None;
    bool endMark = false;
    bool inputEnabled = true;
    bool initialized = false;

    // Throws std::logic_error on a second call.
    void Initialize(BingoLetter letter, int row, int value);
    bool IsSuccessOrBingoMark() const { return mark != CellMark::None; }
    bool IsEndMark() const { return endMark; }
    int GetNumber() const { return number; }
};

}  // namespace Tarsel::Code::Infrastructure::Models
