/*
 * Converts a BingoLetter to its column index 0..4 or its text, and an index back to a letter,
 * throwing std::out_of_range for other values. Both tables follow the enum's values, so G is entry
 * 3 in each.
 */
#include "client/core/rules/models/BingoLetterCaster.h"

#include <array>
#include <stdexcept>

namespace Tarsel::Code::Infrastructure {

using Models::BingoLetter;

namespace {

constexpr std::array<BingoLetter, 5> intToBingoLetter{BingoLetter::B, BingoLetter::I, BingoLetter::N, BingoLetter::G,
                                                      BingoLetter::O};
const std::array<std::string, 5> bingoLetterToString{"B", "I", "N", "G", "O"};

int CheckedIndex(BingoLetter letter) {
    int index = static_cast<int>(letter);
    // The enum's type can hold values outside 0..4 after a cast, so the check comes before the
    // value is used as a table index.
    if (index < 0 || index > 4) throw std::out_of_range("Unknown bingo letter " + std::to_string(index));
    return index;
}

}  // namespace

int BingoLetterCaster::BingoLetterToInt(BingoLetter letter) { return CheckedIndex(letter); }

BingoLetter BingoLetterCaster::IntToBingoLetter(int letterIndex) {
    if (letterIndex < 0 || letterIndex > 4)
        throw std::out_of_range("Can't cast index " + std::to_string(letterIndex) + " to bingo letter");
    return intToBingoLetter[letterIndex];
}

const std::string& BingoLetterCaster::BingoLetterToString(BingoLetter letter) {
    // The table has static storage, so the returned reference outlives the call.
    return bingoLetterToString[CheckedIndex(letter)];
}

}  // namespace Tarsel::Code::Infrastructure
