#pragma once
#include <functional>

namespace Tarsel::Code::Infrastructure::Core::Interfaces {

// Runs an action later on the main loop; a delay of 0 still runs it on a later update, never
// within the call. Pending actions die with the scheduler's owner.
class IScheduler {
public:
    virtual ~IScheduler() = default;
    virtual void Schedule(float delaySeconds, std::function<void()> action) = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Core::Interfaces
