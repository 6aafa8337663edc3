/*
 * Keeps the called and daubed state of each number and reports colour changes to a listener. A
 * ball's call sets one flag and a full daub the other, independently and in either order. Colours
 * are changed through Paint alone, which keeps the stored value and the listener in step.
 */
#include "client/core/rules/CalledNumbersBoard.h"

#include <spdlog/spdlog.h>

#include "client/core/rules/models/BingoBallNumberValidator.h"

namespace Tarsel::Code::Infrastructure::Core {

CalledNumbersBoard::CalledNumbersBoard(Collections::Interfaces::IBingoCardsCollection& collection)
    : _collection(collection) {}

// Numbers start at 1 and entries at 0, so 76 maps to entry 75; 0 and 77 give null, which callers
// treat as nothing to do.
CalledNumbersBoard::Cell* CalledNumbersBoard::Find(int number) {
    return number >= 1 && number <= 76 ? &_cells[number - 1] : nullptr;
}

const CalledNumbersBoard::Cell* CalledNumbersBoard::Find(int number) const {
    return number >= 1 && number <= 76 ? &_cells[number - 1] : nullptr;
}

void CalledNumbersBoard::Paint(int number, Cell& cell, BoardCellColor color) {
    // Stored before the listener is told, so a listener that asks ColorOf gets the new colour.
    cell.color = color;
    if (colorChanged) colorChanged(number, color);
}

void CalledNumbersBoard::OnBallCalled(int number) {
    if (!BingoBallNumberValidator::IsBingoBallNumberValid(number)) return;
    Cell& cell = _cells[number - 1];
    cell.generated = true;
    if (!cell.marked) Paint(number, cell, BoardCellColor::Called);
}

bool CalledNumbersBoard::CheckIfNumberWasGenerated(int number) const {
    const Cell* cell = Find(number);
    return cell && cell->generated;
}

void CalledNumbersBoard::Mark(int ballNumber) {
    Cell* cell = Find(ballNumber);
    // With a number on three cards, the first two daubs stop here and the third turns it green.
    if (!cell || !_collection.IsAllMarked(ballNumber)) return;
    cell->marked = true;
    Paint(ballNumber, *cell, BoardCellColor::Green);
}

std::vector<int> CalledNumbersBoard::GetNotMarkedButGeneratedBallNumber() const {
    std::vector<int> numbers;
    for (int i = 0; i < 76; ++i)
        if (_cells[i].generated && !_cells[i].marked) numbers.push_back(i + 1);
    spdlog::debug("???? / {}", numbers.size());
    return numbers;
}

void CalledNumbersBoard::MakeColorRed(const std::vector<int>& numbers) {
    // Only the colour changes. The marked flag stays, so IsGreen still answers by the daubs and
    // not by what is painted.
    for (int number : numbers)
        if (Cell* cell = Find(number)) Paint(number, *cell, BoardCellColor::Red);
}

BoardCellColor CalledNumbersBoard::ColorOf(int number) const {
    const Cell* cell = Find(number);
    return cell ? cell->color : BoardCellColor::Idle;
}

bool CalledNumbersBoard::IsGreen(int number) const {
    const Cell* cell = Find(number);
    return cell && cell->marked;
}

}  // namespace Tarsel::Code::Infrastructure::Core
