#pragma once

// The gauge asks for its loaded power-up to be placed on the cards.
struct ItemUseStatedEventArgs {
    int ItemUseIndex = 0;
};
