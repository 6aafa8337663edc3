/*
 * Emits particles from a point on the canvas and checks their motion, fading and shrinking against
 * hand-worked values, then the spread of their directions. Time passes only through stepped frames
 * of 0.02 s, so ages are exact multiples of that.
 */
#include "UiFixture.h"

#include "engine/base/Random.h"
#include "engine/fx/ParticleBurst.h"

namespace engine::test {
namespace {

class Bursts : public UiTest {
protected:
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& spot = Place(canvas, "Spot", {300, 500, 0, 0});
    ParticleBurst& burst = spot.AddComponent<ParticleBurst>();
};

TEST_F(Bursts, ParticlesFlyFallAndFadeOutOverTheirLifetime) {
    burst.lifetime = 0.5f;
    burst.spread = 0;  // straight up at 100 units a second
    burst.minSpeed = burst.maxSpeed = 100;
    burst.gravity = -100;
    burst.size = {10, 10};
    burst.Emit(4);
    Draw();
    auto fills = renderer.Of(DrawCall::Kind::Fill);
    ASSERT_EQ(fills.size(), 4u);
    // The spot has no size, so a 10 x 10 particle centred on (300, 500) starts at (295, 495).
    EXPECT_EQ(fills[0].dst, (Rect{295, 495, 10, 10}));
    EXPECT_EQ(fills[0].color.a, 255);

    engine.StepFrames(10);  // 0.2 s
    ASSERT_EQ(burst.AliveCount(), 4);
    const auto& p = burst.Particles()[0];
    EXPECT_NEAR(p.velocity.y, 80, 0.01f);
    // Exact motion gives 20 - 2 = 18; the tolerance of 1 leaves room for integrating in steps.
    EXPECT_NEAR(p.position.y, 100 * 0.2f - 50 * 0.04f, 1);  // rising, slowing
    EXPECT_NEAR(p.position.x, 0, 1e-3f);
    Draw();
    fills = renderer.Of(DrawCall::Kind::Fill);
    EXPECT_LT(fills[0].dst.y, 495);
    EXPECT_NEAR(fills[0].color.a, 255 * 0.6f, 1);
    EXPECT_NEAR(fills[0].dst.w, 10 * (1 - 0.7f * 0.4f), 0.01f);  // shrinking towards 0.3

    engine.StepFrames(10);
    EXPECT_EQ(burst.AliveCount(), 4);
    // 20 frames are 0.4 s, still within the 0.5 s lifetime; 26 are 0.52 s, past it.
    engine.StepFrames(6);
    EXPECT_EQ(burst.AliveCount(), 0);
}

TEST_F(Bursts, DirectionsSpreadAroundTheAim) {
    Random::Shared().Seed(7);
    burst.direction = 0;  // to the right
    // The spread is the full angle, 45 degrees to either side of the aim.
    burst.spread = 90;
    burst.Emit(50);
    for (const auto& p : burst.Particles()) {
        EXPECT_GT(p.velocity.x, 0);
        EXPECT_LE(std::abs(p.velocity.y), p.velocity.x + 1e-3f);  // within 45 degrees
    }
    spot.SetActive(false);
    EXPECT_EQ(burst.AliveCount(), 0);
}

}  // namespace
}  // namespace engine::test
