#pragma once
// The time every command sees. A server started with the test clock lets its tests move it
// forward, so a match of seven-second balls needs no seven-second waits; otherwise it is the
// system clock.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace server {

class ServerClock {
public:
    std::chrono::system_clock::time_point Now() const {
        return std::chrono::system_clock::now() + std::chrono::microseconds(_ahead.load(std::memory_order_relaxed));
    }
    void Advance(std::chrono::microseconds by) { _ahead.fetch_add(by.count(), std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> _ahead{0};
};

}  // namespace server
