/*
 * Keeps one list of undrawn numbers per letter and removes a number when it is drawn, which is
 * what makes draws unique. The list sizes also answer how many numbers remain and whether a letter
 * can still be drawn.
 */
#include "client/core/rules/generators/BingoNumbersGenerator.h"

#include <stdexcept>

#include "client/core/rules/models/BingoLetterCaster.h"
#include "client/core/rules/models/BingoNumbersRanges.h"
#include "client/match/GameDefines.h"

namespace Tarsel::Code::Infrastructure::Generators {

using Models::BingoLetter;

BingoNumbersGenerator::BingoNumbersGenerator(Interfaces::IRandomSource& random) : _random(random) {
    for (int column = 0; column < 5; ++column)
        _bingoNumberListsArray[column] =
            GenerateNumbersForRange(BingoNumbersRanges::From(column), BingoNumbersRanges::To(column));
}

// Both ends are included; a range whose start lies above its end gives an empty list.
std::vector<int> BingoNumbersGenerator::GenerateNumbersForRange(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n <= to; ++n) numbers.push_back(n);
    return numbers;
}

std::vector<int>& BingoNumbersGenerator::ListOf(BingoLetter letter) {
    return _bingoNumberListsArray[BingoLetterCaster::BingoLetterToInt(letter)];
}

const std::vector<int>& BingoNumbersGenerator::ListOf(BingoLetter letter) const {
    return _bingoNumberListsArray[BingoLetterCaster::BingoLetterToInt(letter)];
}

bool BingoNumbersGenerator::CanGenerateNumberForLetter(BingoLetter letter) const { return !ListOf(letter).empty(); }

int BingoNumbersGenerator::GetNumberForLetter(BingoLetter letter) const {
    return static_cast<int>(ListOf(letter).size());
}

int BingoNumbersGenerator::GenerateUniqueNumberForLetter(BingoLetter letter) {
    auto& list = ListOf(letter);
    // This must come before the draw: an empty range yields index 0, which an empty list does not
    // have.
    if (list.empty())
        throw std::logic_error("All numbers for letter " + BingoLetterCaster::BingoLetterToString(letter) +
                               " were already generated");
    // The list size is the exclusive bound, so every index is valid. With 1, 2, 3 left and index
    // 1, the draw returns 2 and leaves 1, 3 in order.
    int index = _random.Range(0, static_cast<int>(list.size()));
    int number = list[index];
    list.erase(list.begin() + index);
    return number;
}

// The centre number is a constant taken from no list, so it can be asked for repeatedly and
// changes no count.
int BingoNumbersGenerator::GenerateUniqueNumberForCenter() const { return GameDefines::centerNumber; }

}  // namespace Tarsel::Code::Infrastructure::Generators
