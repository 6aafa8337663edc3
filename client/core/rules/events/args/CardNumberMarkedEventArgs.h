#pragma once
#include "client/core/rules/models/BingoLetter.h"

namespace Tarsel::Code::Infrastructure::Events::Args {

struct CardNumberMarkedEventArgs {
    const Models::BingoLetter NumberColumnLetter;
    const int NumberVerticalIndex;
    const int Number;
    const int ItemIndex;  // the item that lay on the cell when it was daubed, 0 when none
    const int GaugeUp;    // 1 for the player's own daubs; the gauge charges only on those
};

}  // namespace Tarsel::Code::Infrastructure::Events::Args
