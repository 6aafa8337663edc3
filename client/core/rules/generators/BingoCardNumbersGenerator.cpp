/*
 * Fills a 5 by 5 grid from a fresh pool, which keeps numbers distinct within a card while two
 * cards may share some.
 */
#include "client/core/rules/generators/BingoCardNumbersGenerator.h"

#include "client/core/rules/generators/BingoNumbersGenerator.h"
#include "client/core/rules/models/BingoLetterCaster.h"

namespace Tarsel::Code::Infrastructure::Generators {

Models::NumberGrid BingoCardNumbersGenerator::GenerateRandomBingoCardNumbers(Interfaces::IRandomSource& random) {
    BingoNumbersGenerator numbers(random);  // one pool per card: cards are independent
    Models::NumberGrid grid{};
    // The loop order fixes the order of draws, so changing it gives another card for the same
    // seed. The centre takes nothing from the pool, so column 2 uses up four numbers and the
    // others five.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            grid[row][column] =
                row == 2 && column == 2
                    ? numbers.GenerateUniqueNumberForCenter()
                    : numbers.GenerateUniqueNumberForLetter(BingoLetterCaster::IntToBingoLetter(column));
    return grid;
}

}  // namespace Tarsel::Code::Infrastructure::Generators
