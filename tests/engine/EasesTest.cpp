/*
 * Checks the easing curves in two ways. One test walks the whole range of the enum for exact end
 * points, and a parameterised suite compares single points inside chosen curves with values
 * computed in double precision.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Ease.h"

namespace engine {
namespace {

TEST(Eases, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    // Relies on the enum values running without gaps from Linear to InOutBounce.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1), 1) << e;
    }
}

struct EaseCase {
    const char* name;
    Ease ease;
    float t;
    double expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseValues : public testing::TestWithParam<EaseCase> {};

// Expected values worked out from the Penner formulas by hand.
TEST_P(EaseValues, MatchTheFormula) {
    const auto& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5);
}

// Worked through, in_back gives 0.3376975 - 0.425395 = -0.0876975, out_elastic 1.015625, and
// out_bounce 0.015625 + 0.75 = 0.765625, which in_bounce mirrors to 0.234375. The names become
// test name suffixes, so each must be unique.
INSTANTIATE_TEST_SUITE_P(
    Formulas, EaseValues,
    testing::Values(
        EaseCase{"linear", Ease::Linear, 0.3f, 0.3}, EaseCase{"out_quad", Ease::OutQuad, 0.5f, 0.75},  // 1 - (1-t)^2
        EaseCase{"in_out_cubic_first_half", Ease::InOutCubic, 0.25f, 0.0625},                          // 4t^3
        EaseCase{"in_out_quad_second_half", Ease::InOutQuad, 0.75f, 0.875},  // 1 - (-2t+2)^2 / 2
        EaseCase{"in_sine", Ease::InSine, 0.5f, 1 - std::sqrt(0.5)},         // 1 - cos(pi t / 2)
        EaseCase{"out_expo", Ease::OutExpo, 0.5f, 1 - 1.0 / 32},             // 1 - 2^(-10t)
        EaseCase{"in_back_dips_below_zero", Ease::InBack, 0.5f, 2.70158 * 0.125 - 1.70158 * 0.25},
        EaseCase{"out_elastic_overshoots", Ease::OutElastic, 0.5f, 1 + 1.0 / 32 * 0.5},  // sin(4.25 * 2pi/3) = 0.5
        EaseCase{"out_bounce_second_arc", Ease::OutBounce, 0.5f, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
        EaseCase{"in_bounce_mirrors_out", Ease::InBounce, 0.5f, 1 - (7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
