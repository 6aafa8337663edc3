/*
 * Draws the balls of a match by picking a column and then one of that column's remaining numbers.
 * The lists in the numbers generator are the only record of what is left, so the count and the
 * draw cannot disagree.
 */
#include "client/core/rules/generators/BingoBallGenerator.h"

#include <stdexcept>

#include "client/core/rules/models/BingoLetterCaster.h"

namespace Tarsel::Code::Infrastructure::Generators {

using Models::BingoLetter;

BingoBallGenerator::BingoBallGenerator(Interfaces::IRandomSource& random)
    : _random(random), _numbersGenerator(random) {}

Models::BingoBall BingoBallGenerator::GenerateRandomBingoBall() {
    // The count guards the retry: with every list empty, drawing letters again would never end.
    while (GetRemainBallCount() > 0) {
        BingoLetter letter = GenerateRandomBingoLetter();
        if (_numbersGenerator.CanGenerateNumberForLetter(letter))
            return Models::BingoBall(letter, _numbersGenerator.GenerateUniqueNumberForLetter(letter));
    }
    throw std::logic_error("All balls were already generated");
}

int BingoBallGenerator::GetRemainBallCount() const {
    int count = 0;
    for (int column = 0; column < 5; ++column)
        count += _numbersGenerator.GetNumberForLetter(BingoLetterCaster::IntToBingoLetter(column));
    return count;
}

// The upper bound is exclusive, so this gives columns 0 to 4 with equal chance, even a column that
// has run out.
BingoLetter BingoBallGenerator::GenerateRandomBingoLetter() {
    return BingoLetterCaster::IntToBingoLetter(_random.Range(0, 5));
}

}  // namespace Tarsel::Code::Infrastructure::Generators
