#pragma once
#include "platform/FrameClock.h"

namespace platform {

// Headless time: every frame is exactly one step, run as fast as the CPU allows.
class VirtualClock final : public FrameClock {
public:
    explicit VirtualClock(double step = 0.02) : _step(step) {}
    double NextFrame() override { return _step; }

private:
    double _step;
};

}  // namespace platform
