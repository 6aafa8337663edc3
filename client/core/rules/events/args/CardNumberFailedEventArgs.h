/*
 * Carries the cell of a wrong tap: its column letter, row index and number.
 */
#pragma once
#include "client/core/rules/models/BingoLetter.h"

namespace Tarsel::Code::Infrastructure::Events::Args {

struct CardNumberFailedEventArgs {
    const Models::BingoLetter NumberColumnLetter;
    const int NumberVerticalIndex;
    const int Number;
};

}  // namespace Tarsel::Code::Infrastructure::Events::Args
