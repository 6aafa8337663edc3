#pragma once
#include "engine/Scene.h"

// The lobby's look, built in code: the player's bar (profile, level and experience, coins,
// power-ups), the pack banner, the puzzle carousel, the match button, the power-up inventory
// and a row of feature buttons with their badges, notices and daily countdowns, all wired to
// the lobby's controller.
class LobbyScreen {
public:
    static void Build(engine::Scene& scene);
};
