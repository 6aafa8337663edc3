#pragma once
#include "client/core/rules/generators/Interfaces/IRandomSource.h"
#include "client/core/rules/models/NumberGrid.h"

namespace Tarsel::Code::Infrastructure::Generators {

// A complete card drawn on the device: each column five distinct numbers of its letter,
// drawn row by row, left to right, with 76 at the centre.
struct BingoCardNumbersGenerator {
    static Models::NumberGrid GenerateRandomBingoCardNumbers(Interfaces::IRandomSource& random);
};

}  // namespace Tarsel::Code::Infrastructure::Generators
