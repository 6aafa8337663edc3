#pragma once
#include <vector>

#include "engine/GameObject.h"

// The look of the match's effects, one template per kind, each list indexed by its kind's
// value: daub and bingo marks with their number, the missed-number mark, items lying on
// cells, bursts, flashes, flying items and floating texts, each with the behaviour that
// animates it and, for the transient ones, gives it back to the pool.
struct EffectTemplates {
    static std::vector<engine::Template> Idle();
    static std::vector<engine::Template> Flying();
    static std::vector<engine::Template> Text();

    // Sizes on the 720 x 1280 reference, for a 112-unit cell.
    static constexpr float itemSize = 50;
    static constexpr float missBadgeSize = 40;
    static constexpr float burstSize = 300;
    static constexpr float burstDrop = 260;  // below the card's header, over its cells
};
