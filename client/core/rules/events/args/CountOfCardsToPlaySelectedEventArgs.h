/*
 * Carries the chosen card layout; the const member cannot be reassigned.
 */
#pragma once
#include "client/match/BingoCardsLayout.h"

namespace Tarsel::Code::Infrastructure::Events::Args {

struct CountOfCardsToPlaySelectedEventArgs {
    const Layout::BingoCardsLayout CardsLayout;
};

}  // namespace Tarsel::Code::Infrastructure::Events::Args
