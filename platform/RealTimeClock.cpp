#include "platform/RealTimeClock.h"

#include <algorithm>
#include <thread>

namespace platform {

RealTimeClock::RealTimeClock(int framesPerSecond)
    : _period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond))),
      _next(Clock::now() + _period),
      _last(Clock::now()) {}

double RealTimeClock::NextFrame() {
    std::this_thread::sleep_until(_next);
    auto now = Clock::now();
    _next = now - _next > _period ? now + _period : _next + _period;
    // A long stall (a dragged window, a debugger) must not make timed sequences jump.
    double elapsed = std::min(std::chrono::duration<double>(now - _last).count(), 0.1);
    _last = now;
    return elapsed;
}

}  // namespace platform
