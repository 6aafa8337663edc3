#pragma once
// Token buckets by key (a device id, an address): `perMinute` attempts in a burst, refilled
// evenly over the minute. Kept in memory per server process, in a table of fixed size: keys
// are kept as keyed hashes (8 bytes, however long the key), and past `capacity` keys the one
// seen least recently is forgotten, so no stream of new keys grows the server's memory.
#include <sodium.h>

#include <chrono>
#include <cstdint>
#include <list>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kCapacity = 1 << 16;

    explicit RateLimiter(int perMinute, std::size_t capacity = kCapacity);

    // Takes one token for `key` when one is left.
    bool Allow(std::string_view key, Clock::time_point now);
    std::size_t Size();  // keys remembered

private:
    struct Bucket {
        std::uint64_t key;
        double tokens;
        Clock::time_point updated;
    };

    const int _perMinute;
    const std::size_t _capacity;
    // A random hash key per process: nobody can choose two device ids that share a bucket.
    unsigned char _hashKey[crypto_shorthash_KEYBYTES];
    std::mutex _mutex;
    std::list<Bucket> _recent;  // the most recently seen first
    std::unordered_map<std::uint64_t, std::list<Bucket>::iterator> _byKey;
};

}  // namespace server
