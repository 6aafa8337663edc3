#pragma once
#include <array>
#include <vector>

#include "client/core/rules/generators/Interfaces/IRandomSource.h"
#include "client/core/rules/models/BingoLetter.h"

namespace Tarsel::Code::Infrastructure::Generators {

// The numbers of each letter not drawn yet; a number leaves its list exactly when drawn.
class BingoNumbersGenerator {
public:
    explicit BingoNumbersGenerator(Interfaces::IRandomSource& random);

    bool CanGenerateNumberForLetter(Models::BingoLetter letter) const;
    // How many numbers of the letter remain.
    int GetNumberForLetter(Models::BingoLetter letter) const;
    // Throws std::logic_error when the letter has no number left; nothing changes then.
    int GenerateUniqueNumberForLetter(Models::BingoLetter letter);
    int GenerateUniqueNumberForCenter() const;

private:
    static std::vector<int> GenerateNumbersForRange(int from, int to);
    std::vector<int>& ListOf(Models::BingoLetter letter);
    const std::vector<int>& ListOf(Models::BingoLetter letter) const;

    Interfaces::IRandomSource& _random;
    std::array<std::vector<int>, 5> _bingoNumberListsArray;  // B, I, N, G, O
};

}  // namespace Tarsel::Code::Infrastructure::Generators
