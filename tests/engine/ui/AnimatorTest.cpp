/*
 * Drives an Animator through keyframed states and checks the poses, the clock and the end event.
 * The fixture registers a half-second one-shot state and a one-second looping one on a popup, and
 * logs end events in `ended`. Tests start a state with Play, step the engine and read the pose
 * back from the popup and its badge. A frame is 0.02 s at normal time scale, which the frame
 * counts rest on.
 */
#include "UiFixture.h"

#include "engine/fx/Animator.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::test {
namespace {

class Animators : public UiTest {
protected:
    // The references are initialised in declaration order, so canvas must stay before popup, and
    // popup before badge and animator.
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& popup = Place(canvas, "Popup", {0, 0, 300, 300});
    Image& badge = AddImage(popup, "Badge", {0, 0, 20, 20});
    Animator& animator = popup.AddComponent<Animator>();
    std::vector<std::string> ended;

    Animators() {
        popup.AddComponent<CanvasGroup>();
        AnimationState open{"Open", 0.5f, false, {}};
        open.tracks.push_back(
            {"",
             AnimatedProperty::Scale,
             {Keyframe::At(0, Vec2{0, 0}), Keyframe::At(0.25f, Vec2{1.2f, 1.2f}), Keyframe::At(0.5f, Vec2{1, 1})}});
        open.tracks.push_back({"", AnimatedProperty::Alpha, {Keyframe::At(0, 0.0f), Keyframe::At(0.2f, 1.0f)}});
        // A bool has no in-between value: the badge keeps the first key's state until the second
        // key's time is reached.
        open.tracks.push_back({"Badge", AnimatedProperty::Active, {Keyframe::At(0, false), Keyframe::At(0.3f, true)}});
        open.tracks.push_back({"Badge",
                               AnimatedProperty::Color,
                               {Keyframe::At(0, Color{255, 0, 0, 255}), Keyframe::At(0.5f, Color{0, 0, 255, 255})}});
        animator.AddState(std::move(open));
        AnimationState spin{"Spin", 1, true, {}};
        spin.tracks.push_back({"", AnimatedProperty::Rotation, {Keyframe::At(0, 0.0f), Keyframe::At(1, 360.0f)}});
        animator.AddState(std::move(spin));
        animator.onStateEnd.Subscribe(this, "log",
                                      [this](Object&, const AnimationEnded& e) { ended.push_back(e.state); });
        Frame();
    }
    Vec2 Scale() const { return popup.GetTransform().LocalScale(); }
};

TEST_F(Animators, PlaysAStateAndEndsInTheFrameItsLengthIsReached) {
    ASSERT_TRUE(animator.Play("Open"));
    EXPECT_EQ(animator.CurrentState(), "Open");
    EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 0.5f);
    EXPECT_EQ(Scale(), (Vec2{0, 0}));  // the first pose at once
    EXPECT_FALSE(badge.GetGameObject().ActiveSelf());

    engine.StepFrames(5);  // 0.1 s: 0.4 of the way to 1.2, half the fade
    EXPECT_NEAR(Scale().x, 0.48f, 1e-5f);
    EXPECT_NEAR(popup.GetComponent<CanvasGroup>()->Alpha(), 0.5f, 1e-5f);
    engine.StepFrames(9);  // 0.28 s
    EXPECT_FALSE(badge.GetGameObject().ActiveSelf());
    engine.StepFrames(1);  // 0.3 s
    EXPECT_TRUE(badge.GetGameObject().ActiveSelf());
    // 0.3 s is 0.6 of the colour track: red is 255 * 0.4 = 102 and blue 255 * 0.6 = 153.
    EXPECT_EQ(badge.GetColor(), (Color{102, 0, 153, 255}));

    engine.StepFrames(9);  // 0.48 s
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(animator.IsPlaying());
    EXPECT_NEAR(animator.NormalizedTime(), 0.96f, 1e-5f);
    engine.StepFrames(1);  // 0.5 s
    EXPECT_EQ(ended, (std::vector<std::string>{"Open"}));
    EXPECT_FALSE(animator.IsPlaying());
    EXPECT_EQ(Scale(), (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1);
    engine.StepFrames(10);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(Animators, FollowsTheTimeScale) {
    engine.SetTimeScale(0.5f);
    animator.Play("Open");
    // Half speed adds 0.01 s a frame, so 49 frames reach 0.49 s and the 50th reaches 0.5 s.
    engine.StepFrames(49);
    EXPECT_TRUE(ended.empty());
    engine.StepFrames(1);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(Animators, ALoopingStateWrapsWithoutEnding) {
    animator.Play("Spin");
    // Past the 1 s length the time wraps to 0.5 s, halfway from 0 to 360 degrees.
    engine.StepSeconds(1.5);
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(popup.GetTransform().LocalRotation(), 180, 1e-3f);
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(animator.IsPlaying());
}

TEST_F(Animators, PlayingAgainRestartsAndAnUnknownStateChangesNothing) {
    animator.Play("Open");
    engine.StepFrames(20);
    // The second argument is a normalized start: 0.5 of 0.5 s is 0.25 s, the key where the scale
    // is 1.2. The pose is applied without waiting for a frame.
    animator.Play("Open", 0.5f);
    EXPECT_NEAR(Scale().x, 1.2f, 1e-5f);
    // 12 frames lead from 0.25 s to 0.49 s; one more passes 0.5 s.
    engine.StepFrames(12);
    EXPECT_TRUE(ended.empty());
    engine.StepFrames(1);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_FALSE(animator.Play("Missing"));
    EXPECT_EQ(animator.CurrentState(), "Open");
}

}  // namespace
}  // namespace engine::test
