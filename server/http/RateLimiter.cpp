#include "server/http/RateLimiter.h"

#include <algorithm>

namespace server {
namespace {
// Beyond this many keys, buckets that have refilled completely are dropped: they hold nothing
// a new bucket would not.
constexpr std::size_t kPruneAbove = 100'000;
}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(_mutex);
    if (_buckets.size() > kPruneAbove) Prune(now);
    auto [it, fresh] = _buckets.try_emplace(key, Bucket{static_cast<double>(_perMinute), now});
    Bucket& bucket = it->second;
    if (!fresh) {
        double seconds = std::chrono::duration<double>(now - bucket.updated).count();
        bucket.tokens = std::min<double>(_perMinute, bucket.tokens + seconds * _perMinute / 60.0);
        bucket.updated = now;
    }
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::Prune(Clock::time_point now) {
    for (auto it = _buckets.begin(); it != _buckets.end();) {
        double seconds = std::chrono::duration<double>(now - it->second.updated).count();
        if (it->second.tokens + seconds * _perMinute / 60.0 >= _perMinute) it = _buckets.erase(it);
        else ++it;
    }
}

}  // namespace server
