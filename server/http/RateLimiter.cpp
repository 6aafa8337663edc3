/*
 * Charges each attempt to the bucket its key hashes to, creating it full or refilling it first.
 * The list orders buckets by last use and the map points into it, so both change together under
 * one mutex.
 */
#include "server/http/RateLimiter.h"

#include <algorithm>
#include <cstring>

namespace server {

RateLimiter::RateLimiter(int perMinute, std::size_t capacity)
    : _perMinute(perMinute), _capacity(std::max<std::size_t>(capacity, 1)) {
    crypto_shorthash_keygen(_hashKey);
}

bool RateLimiter::Allow(std::string_view key, Clock::time_point now) {
    unsigned char digest[crypto_shorthash_BYTES];
    crypto_shorthash(digest, reinterpret_cast<const unsigned char*>(key.data()), key.size(), _hashKey);
    std::uint64_t hash = 0;
    std::memcpy(&hash, digest, sizeof hash);

    std::lock_guard lock(_mutex);
    auto found = _byKey.find(hash);
    if (found == _byKey.end()) {
        if (_byKey.size() >= _capacity) {
            // The map entry goes first, since its key is read from the node that pop_back
            // destroys.
            _byKey.erase(_recent.back().key);
            _recent.pop_back();
        }
        _recent.push_front(Bucket{hash, static_cast<double>(_perMinute), now});
        found = _byKey.emplace(hash, _recent.begin()).first;
    } else {
        _recent.splice(_recent.begin(), _recent, found->second);
    }
    Bucket& bucket = *found->second;
    double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    // At 30 a minute, 0.2 tokens become 0.2 + 2 * 30 / 60 = 1.2 after two seconds: allowed,
    // leaving 0.2.
    bucket.tokens = std::min<double>(_perMinute, bucket.tokens + seconds * _perMinute / 60.0);
    bucket.updated = now;
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

std::size_t RateLimiter::Size() {
    std::lock_guard lock(_mutex);
    return _byKey.size();
}

}  // namespace server
