#include "server/http/SharedRateLimiter.h"

#include "server/db/Store.h"
#include "server/http/Tokens.h"

namespace server {
namespace {

constexpr std::int64_t kMinuteMs = 60'000;

// A new bucket starts full less this attempt. An old one holds what it had plus the refill
// since it was last taken from, at most full, and is taken from only when that is one or
// more; a refused attempt leaves it as it was. A server whose clock is behind another's
// refills nothing rather than turning the bucket's time back.
constexpr std::string_view kTake = R"(
INSERT INTO rate_limits (bucket, tokens, updated_ms) VALUES (?, ?, ?)
ON CONFLICT (bucket) DO UPDATE SET
    tokens = LEAST(?::float8, rate_limits.tokens +
        GREATEST(0, excluded.updated_ms - rate_limits.updated_ms) * ?::float8 / 60000) - 1,
    updated_ms = GREATEST(rate_limits.updated_ms, excluded.updated_ms)
WHERE LEAST(?::float8, rate_limits.tokens +
        GREATEST(0, excluded.updated_ms - rate_limits.updated_ms) * ?::float8 / 60000) >= 1
RETURNING tokens)";

}  // namespace

bool SharedRateLimiter::Allow(std::string_view limit, std::string_view key, int perMinute,
                              std::chrono::system_clock::time_point now) {
    std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    ForgetFull(nowMs);
    std::string bucket = std::string(limit) + ":" + Tokens::Hash(_settings, key);
    double full = perMinute;
    return _store.WriteSnapshot([&](Tx& tx) {
        bool taken = !tx.Query(kTake, {bucket, full - 1, nowMs, full, full, full, full}).empty();
        tx.Commit();
        return taken;
    });
}

void SharedRateLimiter::ForgetFull(std::int64_t nowMs) {
    std::int64_t last = _lastSweepMs.load();
    if (nowMs - last < kMinuteMs || !_lastSweepMs.compare_exchange_strong(last, nowMs)) return;
    _store.WriteSnapshot([&](Tx& tx) {
        tx.Exec("DELETE FROM rate_limits WHERE updated_ms < ?", {nowMs - kMinuteMs});
        tx.Commit();
    });
}

}  // namespace server
