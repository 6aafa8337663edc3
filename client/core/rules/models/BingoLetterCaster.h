#pragma once
#include <string>

#include "client/core/rules/models/BingoLetter.h"

namespace Tarsel::Code::Infrastructure {

struct BingoLetterCaster {
    static int BingoLetterToInt(Models::BingoLetter letter);
    // Throws std::out_of_range for an index other than 0..4.
    static Models::BingoLetter IntToBingoLetter(int letterIndex);
    static const std::string& BingoLetterToString(Models::BingoLetter letter);
};

}  // namespace Tarsel::Code::Infrastructure
