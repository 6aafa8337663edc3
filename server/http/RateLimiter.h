#pragma once
// Token buckets by key (a device id, an address): `perMinute` sign-ins in a burst, refilled
// evenly over the minute. Kept in memory per server process.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(int perMinute) : _perMinute(perMinute) {}

    // Takes one token for `key` when one is left.
    bool Allow(const std::string& key, Clock::time_point now);

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    void Prune(Clock::time_point now);

    const int _perMinute;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
};

}  // namespace server
