/*
 * Checks the seeded random source: equal seeds repeat a sequence, integer draws leave out the
 * upper bound, and float draws may reach theirs.
 */
#include <gtest/gtest.h>

#include "engine/base/Random.h"

namespace engine {
namespace {

TEST(RandomSource, SameSeedSameDraws) {
    Random a(42), b(42), c(43);
    std::vector<int> da, db, dc;
    for (int i = 0; i < 20; ++i) {
        da.push_back(a.Range(0, 1000));
        db.push_back(b.Range(0, 1000));
        dc.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
}

TEST(RandomSource, IntegersStayInsideTheHalfOpenRange) {
    Random r(7);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 3000; ++i) {
        int v = r.Range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        // Values -1, 0 and 1 land in slots 0, 1 and 2; 3000 draws give about 1000 a slot, so 800
        // leaves a wide margin.
        ++seen[v + 1];
    }
    for (int count : seen) EXPECT_GT(count, 800);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
}

TEST(RandomSource, FloatsStayInsideTheClosedRange) {
    Random r(9);
    float lo = 10, hi = -10;
    for (int i = 0; i < 5000; ++i) {
        float v = r.Range(1.5f, 3.5f);
        ASSERT_GE(v, 1.5f);
        ASSERT_LE(v, 3.5f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1.51f);
    EXPECT_GT(hi, 3.49f);
}

}  // namespace
}  // namespace engine
