#pragma once
#include "client/core/rules/models/BingoLetter.h"

namespace Tarsel::Code::Infrastructure::Models {

// One called ball; immutable once built.
class BingoBall {
public:
    // Throws std::invalid_argument for a number outside 1..75; the letter is taken as given.
    BingoBall(BingoLetter letter, int number);

    BingoLetter Letter() const { return _letter; }
    int Number() const { return _number; }

private:
    BingoLetter _letter;
    int _number;
};

}  // namespace Tarsel::Code::Infrastructure::Models
