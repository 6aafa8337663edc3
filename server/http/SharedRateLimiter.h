#pragma once
// Token buckets held in the database, for servers that share one: every server takes from the
// same bucket, so three servers do not allow three times the limit. The same rule as
// RateLimiter (`perMinute` in a burst, refilled evenly over the minute), run in one statement
// per attempt; buckets are named by the keyed hash of their key under the token pepper.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class Store;
struct Settings;

class SharedRateLimiter {
public:
    SharedRateLimiter(Store& store, const Settings& settings) : _store(store), _settings(settings) {}

    // Takes one token from the bucket `limit` keeps for `key` when one is left. `now` is the
    // wall clock, which every server reads alike.
    bool Allow(std::string_view limit, std::string_view key, int perMinute, std::chrono::system_clock::time_point now);

private:
    // Buckets untouched for a minute are full again: forgotten, about once a minute.
    void ForgetFull(std::int64_t nowMs);

    Store& _store;
    const Settings& _settings;
    std::atomic<std::int64_t> _lastSweepMs{0};
};

}  // namespace server
