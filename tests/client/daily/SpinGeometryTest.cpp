// Where the wheel comes to rest: inside the server's segment, at least the margin from its
// borders, for wheels of equal and of unequal segments.
#include <gtest/gtest.h>

#include "client/daily/SpinGeometry.h"

namespace {

using namespace spin_geometry;

// One wheel and one segment to stop on, in degrees. Segment 0 is centred on angle 0, so it starts
// at minus half its width, and low and high lie 5 inside the borders. For widths 90, 30, 60, 180,
// segment 1 runs from 45 to 75, giving 50 to 70.
struct StopCase {
    const char* name;
    std::vector<float> widths;
    int segment;
    float low, high;  // the rest angles allowed, from the widths by hand
};

class SpinStop : public testing::TestWithParam<StopCase> {};

TEST_P(SpinStop, RestsInsideTheSegmentAwayFromItsBorders) {
    const auto& c = GetParam();
    // unit picks the place within the allowed range: 0 gives low and 1 gives high, as checked
    // after the loop.
    for (float unit : {0.0f, 0.25f, 0.5f, 1.0f}) {
        const float target = StopTarget(c.widths, c.segment, unit);
        EXPECT_GE(target, c.low) << "unit " << unit;
        EXPECT_LE(target, c.high) << "unit " << unit;
        EXPECT_EQ(SegmentAt(c.widths, target + 720), c.segment) << "two extra turns land on the same segment";
    }
    EXPECT_FLOAT_EQ(StopTarget(c.widths, c.segment, 0), c.low);
    EXPECT_FLOAT_EQ(StopTarget(c.widths, c.segment, 1), c.high);
}

// Widths must add up to a full circle: 8 times 45, and 90 + 30 + 60 + 180, are both 360.
const std::vector<float> eight(8, 45.0f);
const std::vector<float> uneven{90, 30, 60, 180};

INSTANTIATE_TEST_SUITE_P(Segments, SpinStop,
                         testing::Values(StopCase{"first of eight spans minus and plus 22.5", eight, 0, -17.5f, 17.5f},
                                         StopCase{"third of eight spans 67.5 to 112.5", eight, 2, 72.5f, 107.5f},
                                         StopCase{"last of eight ends at 337.5", eight, 7, 297.5f, 332.5f},
                                         StopCase{"a wide first segment", uneven, 0, -40, 40},
                                         StopCase{"a narrow segment after it", uneven, 1, 50, 70},
                                         StopCase{"the widest, last", uneven, 3, 140, 310}),
                         [](const auto& info) {
                             // gtest accepts just letters, digits and underscores in these names,
                             // so "22.5" becomes "22_5". Two case names must not turn into the
                             // same text.
                             std::string s;
                             for (const char* p = info.param.name; *p; ++p)
                                 s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return s;
                         });

TEST(SpinGeometry, MarkersGiveTheirAnglesAndBordersFollowTheWidths) {
    EXPECT_NEAR(AngleBetween({0, 1}, {1, 0}), 90, 1e-4);
    EXPECT_NEAR(AngleBetween({1, 0}, {-1, 0}), 180, 1e-3);
    EXPECT_NEAR(AngleBetween({1, 1}, {1, -1}), 90, 1e-4) << "unsigned, whichever way round";
    // The first border is half of segment 0, 22.5, and each width after it adds on: 22.5 + 7 * 45
    // = 337.5.
    const auto borders = Borders(eight);
    ASSERT_EQ(borders.size(), 8u);
    EXPECT_FLOAT_EQ(borders.front(), 22.5f);
    EXPECT_FLOAT_EQ(borders.back(), 337.5f);
    // 350 is past the last border, 337.5, so it wraps round to segment 0, while 23 is just past
    // the first border at 22.5.
    EXPECT_EQ(SegmentAt(eight, 350), 0) << "segment 0 straddles the rest position";
    EXPECT_EQ(SegmentAt(eight, 23), 1);
}

}  // namespace
