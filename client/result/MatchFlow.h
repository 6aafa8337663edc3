#pragma once
#include <functional>

struct GameDataManager;

// What the popups around a match reach outside their folder, handed in by the app when it
// registers them: the run's match state and the two scene switches.
struct MatchFlow {
    GameDataManager* match = nullptr;
    std::function<void()> loadMatch;  // to the match scene
    std::function<void()> leave;      // from the result back to where matches are started
};
