#pragma once
#include <chrono>

#include "platform/FrameClock.h"

namespace platform {

// Paces the loop to a frame rate by sleeping until each frame's start. A loop that falls
// behind starts counting afresh instead of racing to catch up.
class RealTimeClock final : public FrameClock {
public:
    explicit RealTimeClock(int framesPerSecond = 50);
    double NextFrame() override;

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration _period;
    Clock::time_point _next;
    Clock::time_point _last;
};

}  // namespace platform
