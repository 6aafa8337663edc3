#pragma once
#include "client/app/GameOptions.h"

// Sets up the machine's side (window or headless back end, sound, art, data dir), starts the
// first scene and runs the frame loop until the player quits or the asked game time is up.
class GameApp {
public:
    // The process exit code: 0 for a normal end, 1 when the run could not start, 2 for bad flags.
    static int Run(const GameOptions& options);
};
