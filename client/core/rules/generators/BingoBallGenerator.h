#pragma once
#include "client/core/rules/generators/BingoNumbersGenerator.h"
#include "client/core/rules/models/BingoBall.h"

namespace Tarsel::Code::Infrastructure::Generators {

// The ball pool of one match: starts with all 75 balls.
class BingoBallGenerator {
public:
    explicit BingoBallGenerator(Interfaces::IRandomSource& random);

    // A letter is chosen first among all five, then a number of that letter; letters without
    // numbers are skipped by drawing again. Throws std::logic_error when no ball is left.
    Models::BingoBall GenerateRandomBingoBall();
    int GetRemainBallCount() const;

private:
    Models::BingoLetter GenerateRandomBingoLetter();

    Interfaces::IRandomSource& _random;
    BingoNumbersGenerator _numbersGenerator;
};

}  // namespace Tarsel::Code::Infrastructure::Generators
