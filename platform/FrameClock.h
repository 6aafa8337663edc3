#pragma once

namespace platform {

// Hands the frame loop the seconds each frame advances the game.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double NextFrame() = 0;
};

}  // namespace platform
