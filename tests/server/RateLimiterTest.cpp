// The sign-in and password limits' buckets, on a clock the test sets.
#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

#include "server/http/RateLimiter.h"

using server::RateLimiter;

namespace {

class RateLimiterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_GE(sodium_init(), 0); }
    RateLimiter::Clock::time_point At(double seconds) {
        return RateLimiter::Clock::time_point{} +
               std::chrono::duration_cast<RateLimiter::Clock::duration>(std::chrono::duration<double>(seconds));
    }
    // Takes `count` tokens for `key`; how many were given.
    int Take(RateLimiter& limiter, const std::string& key, int count, double at) {
        int allowed = 0;
        for (int i = 0; i < count; ++i) allowed += limiter.Allow(key, At(at));
        return allowed;
    }
};

TEST_F(RateLimiterTest, ABurstThenOneTokenPerSixthOfAMinute) {
    RateLimiter limiter(10);
    EXPECT_EQ(Take(limiter, "device", 12, 100), 10);
    EXPECT_EQ(Take(limiter, "device", 2, 105.9), 0);
    EXPECT_EQ(Take(limiter, "device", 2, 106), 1);
    EXPECT_EQ(Take(limiter, "other", 12, 106), 10) << "keys have buckets of their own";
    EXPECT_EQ(Take(limiter, "device", 20, 1000), 10) << "a bucket never holds more than a burst";
}

// However many keys come, the table keeps `capacity`; the one forgotten is the one seen least
// recently, so a key being tried again and again keeps its drained bucket.
TEST_F(RateLimiterTest, ForgetsTheKeySeenLeastRecentlyBeyondItsCapacity) {
    RateLimiter limiter(5, 8);
    Take(limiter, "cold", 5, 0);
    Take(limiter, "hot", 5, 0);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(limiter.Allow(std::string(1000, 'k') + std::to_string(i), At(1)));
        EXPECT_FALSE(limiter.Allow("hot", At(1))) << "after " << i << " new keys";
    }
    EXPECT_EQ(limiter.Size(), 8u);
    EXPECT_EQ(Take(limiter, "cold", 5, 1), 5) << "forgotten, so it starts with a full bucket";
}

}  // namespace
