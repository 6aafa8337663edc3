/*
 * Checks tweens and sequences against exact positions after a known number of 20 ms frames, so
 * that 50 frames make one second. Creating a tween is enough to have it played; ticking the engine
 * then moves the target. Tests first cover single tweens with ease, delay and loops, then
 * sequences, and then the ways a tween ends early or is held: kill, pause, time scale, a destroyed
 * target and a throwing callback. Many of them choose the linear ease so that the expected value
 * can be worked out from the time alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Probe.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TweenManager.h"
#include "engine/Tweens.h"
#include "tests/kit/LogCapture.h"

namespace engine::test {
namespace {

class Tweening : public testing::Test {
protected:
    Engine engine;
    GameObject& ball = engine.ActiveScene().CreateObject("Ball");
    RectTransform& rt = ball.GetTransform();
    float X() const { return rt.AnchoredPosition().x; }
};

TEST_F(Tweening, MovesLinearlyAndLandsExactlyOnTheEndValue) {
    rt.SetAnchoredPosition({10, 0});
    Tween t = Tweens::AnchorMoveX(ball, 110, 1).SetEase(Ease::Linear);
    engine.Tick(0.02f);  // the frame it was made in does not count: the clock starts now
    // 0.02 s of a 100 unit move in 1 s is 2 units, added to the start at 10.
    EXPECT_FLOAT_EQ(X(), 12);
    engine.StepFrames(24);
    EXPECT_FLOAT_EQ(X(), 60);
    engine.StepFrames(25);
    // Compared exactly: the last step must set the end value itself and leave no rounding error
    // behind.
    EXPECT_EQ(X(), 110);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweening, DefaultEaseIsOutQuad) {
    Tweens::AnchorMoveY(ball, 100, 1);
    engine.StepFrames(25);
    // Half way through, the ease gives 1 - (1 - 0.5)^2 = 0.75 of the distance.
    EXPECT_NEAR(rt.AnchoredPosition().y, 75, 1e-3);
}

TEST_F(Tweening, DelayHoldsTheStartValueUntilItHasPassed) {
    Tween t = Tweens::AnchorMoveX(ball, 100, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    engine.StepFrames(20);
    rt.SetAnchoredPosition({50, 0});  // moved during the delay: the tween starts from here
    engine.StepFrames(5);
    EXPECT_FLOAT_EQ(X(), 50);
    engine.StepFrames(25);
    // The start value was read when the delay ended. Frame 50 is 0.5 s into the move, half way
    // from 50 to 100; from the old start at 0 it would be 50.
    EXPECT_FLOAT_EQ(X(), 75);
    engine.StepFrames(25);
    EXPECT_EQ(X(), 100);
}

// One row gives the loop settings, the frames to run and the state expected then. A negative loop
// count means without end.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    int frames;
    float expected;
    bool active;
    int completions;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class TweenLoops : public Tweening, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PlayAsManyTimesAsAsked) {
    const auto& c = GetParam();
    int completions = 0;
    // OnComplete belongs to the whole tween and not to each play, so two finished plays still
    // count as one completion.
    Tween t = Tweens::AnchorMoveX(ball, 100, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
        ++completions;
    });
    engine.StepFrames(c.frames);
    EXPECT_NEAR(X(), c.expected, 1e-3);
    EXPECT_EQ(t.IsActive(), c.active);
    EXPECT_EQ(completions, c.completions);
}

// In yoyo_going_back, 60 frames are 1.2 s: 0.2 s into the way back, so 100 - 20 = 80. In the
// endless case 1000 frames are 20 plays, an even number, which ends back at 0.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoops,
    testing::Values(LoopCase{"restart_twice_midway_second_play", 2, LoopType::Restart, 75, 50, true, 0},
                    LoopCase{"restart_twice_done", 2, LoopType::Restart, 100, 100, false, 1},
                    LoopCase{"yoyo_going_back", 2, LoopType::Yoyo, 60, 80, true, 0},
                    LoopCase{"yoyo_twice_ends_at_start", 2, LoopType::Yoyo, 100, 0, false, 1},
                    LoopCase{"yoyo_three_times_ends_at_end", 3, LoopType::Yoyo, 150, 100, false, 1},
                    LoopCase{"forever_never_completes", -1, LoopType::Yoyo, 1000, 0, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweening, SequenceRunsItsPartsInTurnWithCallbacksOnTheirFrames) {
    std::vector<std::string> events;
    auto mark = [&](const char* what) {
        events.push_back(std::string(what) + "@" + std::to_string(Time::FrameCount()));
    };
    Sequence s = Tweens::NewSequence();
    // Append starts a part at the current end and Join starts it together with the part before.
    // The timeline is: move x 0 to 1 s with scale 0 to 0.5 s, pause to 1.5 s, callback, move y to
    // 2 s. Insert places the rotation at 0.2 to 0.4 s, which does not lengthen the whole.
    s.Append(Tweens::AnchorMoveX(ball, 100, 1).SetEase(Ease::Linear).OnComplete([&] { mark("moved"); }))
        .Join(Tweens::Scale(ball, 2, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { mark("callback"); })
        .Append(Tweens::AnchorMoveY(ball, 40, 0.5f).SetEase(Ease::Linear))
        .Insert(0.2f, Tweens::Rotate(ball, 90, 0.2f).SetEase(Ease::Linear));
    s.OnComplete([&] { mark("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    engine.StepFrames(15);  // 0.3 s: rotation half way, scale at 1.6
    EXPECT_FLOAT_EQ(rt.LocalRotation(), 45);
    EXPECT_FLOAT_EQ(rt.LocalScale().x, 1.6f);
    EXPECT_FLOAT_EQ(X(), 30);
    engine.StepFrames(85);
    EXPECT_EQ(rt.AnchoredPosition(), (Vec2{100, 40}));
    EXPECT_EQ(rt.LocalScale(), (Vec2{2, 2}));
    EXPECT_EQ(rt.LocalRotation(), 90);
    // 1 s, 1.5 s and 2 s fall on frames 50, 75 and 100. A part's own OnComplete also fires inside
    // a sequence.
    EXPECT_EQ(events, (std::vector<std::string>{"moved@50", "callback@75", "done@100"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Tweening, RestartingSequenceReplaysFromTheStart) {
    int callbacks = 0;
    Sequence s = Tweens::NewSequence();
    // One play takes 1 s, out to 100 and back to 0, with the callback at its very end.
    s.Append(Tweens::AnchorMoveX(ball, 100, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::AnchorMoveX(ball, 0, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; });
    s.SetLoops(3);
    engine.StepFrames(60);  // 1.2 s: second play, 0.2 s in
    // 0.2 s of the 0.5 s way out gives 40, and just the first play has reached its callback.
    EXPECT_FLOAT_EQ(X(), 40);
    EXPECT_EQ(callbacks, 1);
    engine.StepFrames(90);
    EXPECT_EQ(X(), 0);
    // 150 frames are exactly three plays; the callback at the end of the last one must not be
    // lost.
    EXPECT_EQ(callbacks, 3);
}

TEST_F(Tweening, YoyoSequencePlaysBackwardsThroughItsParts) {
    int completions = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::AnchorMoveX(ball, 100, 1).SetEase(Ease::Linear))
        .Append(Tweens::AnchorMoveY(ball, 50, 1).SetEase(Ease::Linear));
    s.SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completions; });
    engine.StepFrames(75);  // 1.5 s forwards
    // The first part is finished at 100 and the second is half way to 50.
    EXPECT_EQ(rt.AnchoredPosition(), (Vec2{100, 25}));
    engine.StepFrames(50);  // 2.5 s: half a second back
    // The way back starts at 2 s, so 2.5 s mirrors 1.5 s and gives the same position.
    EXPECT_EQ(rt.AnchoredPosition(), (Vec2{100, 25}));
    engine.StepFrames(50);  // 3.5 s: back inside the first part, the second one rewound
    EXPECT_EQ(rt.AnchoredPosition(), (Vec2{50, 0}));
    engine.StepFrames(50);
    // 225 frames are 4.5 s, past the end at 4 s, so the sequence has come to rest at its start and
    // completed once for both plays.
    EXPECT_EQ(rt.AnchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, KilledWithItsTargetAndNoCallbackRunsAfterwards) {
    bool completed = false;
    int updatesAfterDestroy = 0;
    bool destroyed = false;
    Tween t = Tweens::AnchorMoveX(ball, 100, 1)
                  .OnUpdate([&] {
                      if (destroyed) ++updatesAfterDestroy;
                  })
                  .OnComplete([&] { completed = true; });
    engine.StepFrames(10);
    Destroy(ball);
    engine.Tick(0.02f);  // the object lives to the end of this frame
    // Set after the frame in which the object was destroyed, because updates during that frame are
    // still allowed.
    destroyed = true;
    engine.StepFrames(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(updatesAfterDestroy, 0);
    // Being inactive is not enough: the manager must have dropped the tween as well.
    EXPECT_EQ(engine.Tweens().Count(), 0u);
}

TEST_F(Tweening, KillStopsWhereItIsOrJumpsToTheEnd) {
    int completions = 0;
    Tween a = Tweens::AnchorMoveX(ball, 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    engine.StepFrames(25);
    // A plain Kill leaves the value where it is and runs no OnComplete.
    a.Kill();
    engine.StepFrames(50);
    EXPECT_FLOAT_EQ(X(), 50);
    EXPECT_EQ(completions, 0);

    Tween b = Tweens::AnchorMoveX(ball, 0, 1).OnComplete([&] { ++completions; });
    engine.StepFrames(5);
    // With true the tween first jumps to its end value and runs OnComplete, as if it had played
    // out.
    b.Kill(true);
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(b.IsActive());
    // Kill by target returns how many tweens it ended, and both earlier ones are already gone.
    EXPECT_EQ(Tweens::Kill(ball), 0);
}

TEST_F(Tweening, KillByTargetAndPause) {
    Tween a = Tweens::AnchorMoveX(ball, 100, 1);
    Tween b = Tweens::Scale(ball, 3, 1);
    auto& other = engine.ActiveScene().CreateObject("Other");
    Tween c = Tweens::Scale(other, 3, 1).SetEase(Ease::Linear);
    // Matches by target, whatever the tween changes, so the move and the scale both go while the
    // one on the other object stays.
    EXPECT_EQ(Tweens::Kill(ball), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    c.Pause();
    engine.StepFrames(25);
    EXPECT_EQ(other.GetTransform().LocalScale().x, 1);
    c.Play();
    engine.StepFrames(25);
    // The paused frames do not count: 25 frames after Play are 0.5 s, half way from 1 to 3.
    EXPECT_FLOAT_EQ(other.GetTransform().LocalScale().x, 2);
}

TEST_F(Tweening, IgnoringTimeScaleRunsWhileTheGameIsPaused) {
    // With a scale of 0 game time stands still, so an ordinary tween stays active at its start
    // value and one that ignores the scale finishes in 50 frames.
    engine.SetTimeScale(0);
    Tween paused = Tweens::AnchorMoveX(ball, 100, 1);
    auto& popup = engine.ActiveScene().CreateObject("Popup");
    Tween ui = Tweens::Scale(popup, 0.5f, 1).SetIgnoreTimeScale();
    engine.StepFrames(50);
    EXPECT_EQ(X(), 0);
    EXPECT_TRUE(paused.IsActive());
    EXPECT_EQ(popup.GetTransform().LocalScale().x, 0.5f);
    EXPECT_FALSE(ui.IsActive());
}

TEST_F(Tweening, ValueTweensOfIntsColoursAndWorldMoves) {
    int score = 0;
    Color color{0, 0, 0, 255};
    // A null target ties the tween to no object. The lambdas here write to locals of the test, so
    // these tweens have to finish before it returns, which the 50 frames see to.
    Tweens::Value<int>(nullptr, 0, 1000, 1, [&](int v) { score = v; }).SetEase(Ease::Linear);
    Tweens::ColorTo(
        ball, [&] { return color; }, [&](Color c) { color = c; }, Color{255, 100, 0, 0}, 1)
        .SetEase(Ease::Linear);
    // The goal of Move is an output pixel, so the size of the screen it refers to is set first.
    engine.SetScreenSize({1000, 800});
    Tweens::Move(ball, {100, 100}, 1);  // the pivot to the output pixel (100, 100)
    engine.StepFrames(25);
    EXPECT_EQ(score, 500);
    // Channels are rounded to the nearest value: red and alpha are both at 127.5 half way and
    // become 128.
    EXPECT_EQ(color, (Color{128, 50, 0, 128}));
    engine.StepFrames(25);
    EXPECT_EQ(score, 1000);
    EXPECT_EQ(color, (Color{255, 100, 0, 0}));
    EXPECT_EQ(rt.WorldPosition(), (Vec2{100, 100}));
}

TEST_F(Tweening, ThrowingCallbackKillsOnlyItsTween) {
    testkit::LogCapture capture;
    Tween bad = Tweens::AnchorMoveX(ball, 100, 0.1f).OnComplete([] { throw std::runtime_error("bad callback"); });
    auto& other = engine.ActiveScene().CreateObject("Other");
    Tween good = Tweens::Scale(other, 2, 1);
    // The bad tween completes and throws in frame 5. The exception must not leave this call, and
    // the other tween has to go on to its end in frame 50.
    engine.StepFrames(50);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(other.GetTransform().LocalScale().x, 2);
    EXPECT_NE(capture.Text().find("bad callback"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
