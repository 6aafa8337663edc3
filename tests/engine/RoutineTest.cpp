/*
 * Checks routines, the coroutines that components start: on which frame each kind of wait resumes,
 * and what ends a routine early. Tests step the engine by fixed frames and compare the frame
 * numbers that routines recorded with the expected ones, or watch a flag that is set when a
 * coroutine frame is freed. Routine lambdas here capture nothing and take what they need as
 * arguments, because arguments live in the coroutine frame while captures die with the temporary
 * lambda.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "Probe.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Tweens.h"
#include "tests/kit/LogCapture.h"

namespace engine::test {
namespace {

// Sets a flag when the routine frame holding it is freed.
struct FrameGuard {
    // The flag must still exist when the frame is freed. Build the guard in place as a local of
    // the routine, since a copy would set the flag as soon as the temporary died.
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

// The members are public because routine lambdas reach them through a Routines pointer, which a
// derived test class could not do with protected ones. Their order matters too: host is made from
// object, and object from engine.
class Routines : public testing::Test {
public:
    Engine engine;
    GameObject& object = engine.ActiveScene().CreateObject("Host");
    Host& host = object.AddComponent<Host>();
    std::vector<int> frames;  // frame numbers at which routines reached their marks

    void Mark() { frames.push_back(Time::FrameCount()); }
};

struct WaitCase {
    const char* name;
    float seconds;
    int startFrame;
    int expectedFrame;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class WaitSecondsTiming : public Routines, public testing::WithParamInterface<WaitCase> {};

// With 20 ms frames, game time after frame n is n * 0.02 s; a wait begun at time t ends on
// the first later frame whose time is >= t + s.
TEST_P(WaitSecondsTiming, ResumesOnTheFirstFrameThatReachesTheTime) {
    const auto& c = GetParam();
    // Moves the start of the wait away from frame 0, to show that waits count from when they
    // begin.
    engine.StepFrames(c.startFrame);
    host.StartRoutine([](Routines* t, float s) -> Routine {
        co_await WaitSeconds{s};
        t->Mark();
    }(this, c.seconds));
    // 800 frames are 16 s, well past the longest wait, so a second resume would show up as an
    // extra entry.
    engine.StepFrames(800);
    EXPECT_EQ(frames, std::vector<int>{c.expectedFrame});
}

// 7.1 s is 355 frames of 0.02 s, and 0.03 s is 1.5 frames, rounded up to 2. A zero wait begun in
// frame 5 ends in frame 6, because the frame it began in does not count.
INSTANTIATE_TEST_SUITE_P(Frames, WaitSecondsTiming,
                         testing::Values(WaitCase{"seven_seconds_from_the_start", 7, 0, 350},
                                         WaitCase{"seven_seconds_from_frame_10", 7, 10, 360},
                                         WaitCase{"ball_interval_plus_tick", 7.1f, 0, 355},
                                         WaitCase{"one_frame", 0.02f, 0, 1}, WaitCase{"zero_waits_a_frame", 0, 5, 6},
                                         WaitCase{"between_frames_rounds_up", 0.03f, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, ConsecutiveWaitsAddUpWithoutDrift) {
    host.StartRoutine([](Routines* t) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await WaitSeconds{7};
            t->Mark();
        }
    }(this));
    engine.StepSeconds(30);
    // Each wait begins in the frame that ended the one before, so any lost or extra frame would
    // add up: 350, 350 + 350, 700 + 350.
    EXPECT_EQ(frames, (std::vector<int>{350, 700, 1050}));
}

TEST_F(Routines, NextFrameStepsOneFrameEachAndTheFirstStepRunsAtOnce) {
    host.StartRoutine([](Routines* t) -> Routine {
        t->Mark();
        co_await NextFrame{};
        t->Mark();
        co_await NextFrame{};
        t->Mark();
    }(this));
    // StartRoutine runs the body up to its first co_await before it returns, so frame 0 is marked
    // without a tick.
    EXPECT_EQ(frames, std::vector<int>{0});
    // More frames than the two waits need, to show that a finished routine is not stepped again.
    engine.StepFrames(5);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
}

// Logs its Update and LateUpdate and waits for the end of the frame from Update.
class EndOfFrameUser : public Component {
public:
    explicit EndOfFrameUser(Log& log) : _log(log) {}
    void Update() override {
        _log.push_back("Update");
        // Limited to frame 1 so that a single routine runs; later updates would otherwise start
        // more and mix up the log.
        if (Time::FrameCount() == 1) StartRoutine(Wait());
    }
    void LateUpdate() override { _log.push_back("LateUpdate"); }

private:
    Routine Wait() {
        co_await EndOfFrame{};
        _log.push_back("EndOfFrame " + std::to_string(Time::FrameCount()));
        // Begun while the end of frame 1 is being handled, so it must last until the end of frame
        // 2 and not resume at once.
        co_await EndOfFrame{};
        _log.push_back("EndOfFrame " + std::to_string(Time::FrameCount()));
    }
    Log& _log;
};

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    Log log;
    engine.ActiveScene().CreateObject("E").AddComponent<EndOfFrameUser>(log);
    engine.StepFrames(2);
    EXPECT_EQ(log, (Log{"Update", "LateUpdate", "EndOfFrame 1", "Update", "LateUpdate", "EndOfFrame 2"}));
}

TEST_F(Routines, WaitUntilResumesOnTheFrameThePredicateHolds) {
    bool open = false;
    host.StartRoutine([](Routines* t, bool* flag) -> Routine {
        co_await WaitUntil{[flag] { return *flag; }};
        t->Mark();
        co_await WaitUntil{[] { return true; }};  // already true: no wait
        t->Mark();
    }(this, &open));
    engine.StepFrames(10);
    EXPECT_TRUE(frames.empty());
    open = true;
    engine.Tick(0.02f);
    // The flag is set after frame 10, so the check in frame 11 sees it. The second predicate holds
    // at once, which puts both marks in the same frame.
    EXPECT_EQ(frames, (std::vector<int>{11, 11}));
}

TEST_F(Routines, WaitRoutineNestsAndResumesWhenTheInnerOneEnds) {
    auto inner = [](Routines* t, float s) -> Routine {
        co_await WaitSeconds{s};
        t->Mark();
    };
    host.StartRoutine([](Routines* t, auto inner) -> Routine {
        co_await WaitRoutine{inner(t, 1)};
        t->Mark();
        co_await WaitRoutine{[](Routines* t2, auto in) -> Routine {
            co_await WaitRoutine{in(t2, 0.5f)};
            t2->Mark();
        }(t, inner)};
        t->Mark();
        co_await WaitRoutine{inner(t, 0)};  // a nested routine still waits its frame
        t->Mark();
    }(this, inner));
    engine.StepFrames(200);
    // The one-second inner routine ends in frame 50 and its parent goes on in that same frame. The
    // half second adds 25 frames, and its end passes up through two levels within frame 75. The
    // zero wait costs one more frame, 76.
    EXPECT_EQ(frames, (std::vector<int>{50, 50, 75, 75, 75, 76, 76}));
}

TEST_F(Routines, WaitRoutineByIdWaitsForAnotherRunningRoutine) {
    // The worker is started on its own and not nested in the waiter, which knows it only by id.
    RoutineId worker = host.StartRoutine([]() -> Routine { co_await WaitSeconds{1}; }());
    host.StartRoutine([](Routines* t, RoutineId id) -> Routine {
        co_await WaitRoutine{id};
        t->Mark();
    }(this, worker));
    engine.StepFrames(60);
    // 1 s is 50 frames, and the waiter goes on in the very frame the worker ends.
    EXPECT_EQ(frames, std::vector<int>{50});
}

TEST_F(Routines, WaitRoutineByIdGoesOnWhenTheOtherIsStopped) {
    RoutineId worker = host.StartRoutine([]() -> Routine { co_await WaitSeconds{10}; }());
    host.StartRoutine([](Routines* t, RoutineId id) -> Routine {
        co_await WaitRoutine{id};
        t->Mark();
    }(this, worker));
    engine.StepFrames(10);
    host.StopRoutine(worker);
    engine.StepFrames(5);
    // The worker is stopped between frames 10 and 11, so the waiter goes on in frame 11 instead of
    // hanging on a routine that will never finish.
    EXPECT_EQ(frames, std::vector<int>{11});
}

TEST_F(Routines, WaitTweenResumesTheFrameAfterTheTweenCompletes) {
    Tween tween = Tweens::AnchorMove(object, {100, 0}, 1);
    host.StartRoutine([](Routines* t, Tween tw) -> Routine {
        co_await WaitTween{tw};
        t->Mark();
    }(this, tween));
    host.StartRoutine([](Routines* t, GameObject* o) -> Routine {
        // The tween is made in the routine's first step, at frame 0, so it shares its starting
        // time with the one above.
        co_await WaitTween{Tweens::Scale(*o, 2, 0.5f)};
        t->Mark();
    }(this, &object));
    // 49 frames are 0.98 s, one short of the end of the move.
    engine.StepFrames(49);
    EXPECT_TRUE(tween.IsActive());
    engine.StepFrames(10);
    EXPECT_EQ(object.GetTransform().AnchoredPosition(), (Vec2{100, 0}));
    // The tweens complete in frames 25 and 50, and their waiters go on one frame later. The list
    // is in order of resuming, not of starting.
    EXPECT_EQ(frames, (std::vector<int>{26, 51}));
}

TEST_F(Routines, StopWhenTheObjectIsDisabledOrDestroyed) {
    bool freedByDisable = false, freedByDestroy = false;
    auto wait = [](Routines* t, bool* freed) -> Routine {
        FrameGuard guard{freed};
        co_await WaitSeconds{1};
        t->Mark();
    };
    host.StartRoutine(wait(this, &freedByDisable));
    auto& other = engine.ActiveScene().CreateObject("Other");
    other.AddComponent<Host>().StartRoutine(wait(this, &freedByDestroy));
    engine.StepFrames(10);
    // Deactivating stops the routine and frees its coroutine frame before the call returns, unlike
    // Destroy below.
    object.SetActive(false);
    EXPECT_TRUE(freedByDisable);
    Destroy(other);
    EXPECT_FALSE(freedByDestroy);  // destruction waits for the end of the frame
    engine.Tick(0.02f);
    EXPECT_TRUE(freedByDestroy);
    // Activating the object again must not revive the stopped routine; 100 frames are 2 s, enough
    // for the old wait to have ended.
    object.SetActive(true);
    engine.StepFrames(100);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(Routines, StopRoutineAlsoStopsItsNestedRoutine) {
    bool innerFreed = false;
    RoutineId outer = host.StartRoutine([](Routines* t, bool* freed) -> Routine {
        co_await WaitRoutine{[](Routines* t2, bool* f) -> Routine {
            FrameGuard guard{f};
            co_await WaitSeconds{1};
            t2->Mark();
        }(t, freed)};
        t->Mark();
    }(this, &innerFreed));
    engine.StepFrames(5);
    host.StopRoutine(outer);
    // The guard sits in the nested routine, so the flag shows that stopping the outer one frees
    // the inner frame too, and does it at once.
    EXPECT_TRUE(innerFreed);
    EXPECT_FALSE(host.IsRoutineRunning(outer));
    engine.StepFrames(100);
    EXPECT_TRUE(frames.empty());
}

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    bool freed = false;
    host.StartRoutine([](GameObject* o, Routines* t, bool* f) -> Routine {
        FrameGuard guard{f};
        co_await NextFrame{};
        // A coroutine frame cannot be freed while its body is running, so the code after this line
        // still runs up to the next co_await. That gives the single mark in frame 1; the second is
        // never reached.
        o->SetActive(false);  // stops this very routine while it runs
        t->Mark();
        co_await NextFrame{};
        t->Mark();
    }(&object, this, &freed));
    engine.StepFrames(3);
    EXPECT_TRUE(freed);
    EXPECT_EQ(frames, std::vector<int>{1});
}

TEST_F(Routines, TimeScaleSlowsGameTimeWaitsButNotRealtimeOnes) {
    engine.SetTimeScale(0.5f);
    host.StartRoutine([](Routines* t) -> Routine {
        co_await WaitSeconds{1};
        t->Mark();
    }(this));
    host.StartRoutine([](Routines* t) -> Routine {
        co_await WaitSecondsRealtime{1};
        t->Mark();
    }(this));
    engine.StepFrames(120);
    // At half speed a frame adds 0.01 s of game time, so the game wait of 1 s takes 100 frames and
    // the realtime one 50. After 120 frames game time is 1.2 s and unscaled time 2.4 s.
    EXPECT_EQ(frames, (std::vector<int>{50, 100}));
    EXPECT_DOUBLE_EQ(Time::GameTime(), 1.2);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 2.4);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.01f);
}

TEST_F(Routines, ExceptionInARoutineIsLoggedAndDisablesItsComponent) {
    testkit::LogCapture capture;
    host.StartRoutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }());
    // The throw happens in frame 1 and must not escape from this call; the engine catches it, logs
    // it and disables the component.
    engine.StepFrames(2);
    EXPECT_FALSE(host.IsEnabled());
    EXPECT_NE(capture.Text().find("routine failed"), std::string::npos);
    EXPECT_NE(capture.Text().find("'Host'"), std::string::npos);
}

// Runs until it is stopped. The first tick is counted at the start and then one in each frame, so
// a counter's gain over some frames equals their number.
Routine CountFrames(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}
Routine CountOneFrame(int* ticks) {
    ++*ticks;
    co_await NextFrame{};
}
// Takes up two places in the scheduler's count, itself and the counter it waits for, but adds one
// tick per frame.
Routine CountNested(int* ticks) { co_await WaitRoutine{CountFrames(ticks)}; }

// Three owners start routines in turn, so each owner's sit between the others'; some end on
// their own (leaving gaps, the newest of each owner among them, so later ones follow a gap) and
// one nests another. Stopping one owner stops all of its own and none of the others'.
TEST_F(Routines, StoppingOneOwnerLeavesTheInterleavedRoutinesOfOthersRunning) {
    std::array<Host*, 3> hosts{&host, &engine.ActiveScene().CreateObject("Second").AddComponent<Host>(),
                               &engine.ActiveScene().CreateObject("Third").AddComponent<Host>()};
    std::array<int, 3> ticks{};
    // Rounds 1 and 3 start the one-frame routines, round 0 a plain counter and round 2 a nested
    // one. The inner loop over the owners is what interleaves them.
    for (int round = 0; round < 4; ++round)
        for (std::size_t h = 0; h < hosts.size(); ++h)
            hosts[h]->StartRoutine(round % 2    ? CountOneFrame(&ticks[h])
                                   : round == 2 ? CountNested(&ticks[h])
                                                : CountFrames(&ticks[h]));
    engine.StepFrames(2);  // the one-frame routines have ended
    for (std::size_t h = 0; h < hosts.size(); ++h) hosts[h]->StartRoutine(CountFrames(&ticks[h]));
    ASSERT_EQ(engine.Routines().Count(), 12u);  // per owner: two counters, a nesting one and its inner one
    // Runs the step and returns what each owner's counter gained in it, so earlier ticks do not
    // matter.
    auto ticked = [&](auto step) {
        auto before = ticks;
        step();
        return std::array<int, 3>{ticks[0] - before[0], ticks[1] - before[1], ticks[2] - before[2]};
    };

    hosts[1]->StopAllRoutines();
    EXPECT_EQ(engine.Routines().Count(), 8u);
    // Each owner still running has three counters, two plain and one nested, so 5 frames give 15
    // ticks.
    EXPECT_EQ(ticked([&] { engine.StepFrames(5); }), (std::array<int, 3>{15, 0, 15}));

    object.SetActive(false);  // the first owner's, stopped by its OnDisable
    EXPECT_EQ(engine.Routines().Count(), 4u);
    EXPECT_EQ(ticked([&] { engine.StepFrames(5); }), (std::array<int, 3>{0, 0, 15}));

    // Starting already counts one tick, but outside the measured step, so the five frames below
    // give 5 and not 6.
    hosts[1]->StartRoutine(CountFrames(&ticks[1]));  // a stopped owner starts afresh
    EXPECT_EQ(ticked([&] { engine.StepFrames(5); }), (std::array<int, 3>{0, 5, 15}));
}

// Uses no fixture because the engine has to be destroyed inside the test. The flag is declared
// outside the engine's scope so that it can be written during the teardown and read afterwards.
TEST(RoutineFrames, RunningRoutinesAreFreedWithTheEngine) {
    bool freed = false;
    {
        Engine engine;
        auto& host = engine.ActiveScene().CreateObject("Host").AddComponent<Host>();
        host.StartRoutine([](bool* f) -> Routine {
            FrameGuard guard{f};
            for (;;) co_await NextFrame{};
        }(&freed));
        engine.StepFrames(3);
        EXPECT_FALSE(freed);
    }
    EXPECT_TRUE(freed);
}

TEST_F(Routines, InactiveComponentCannotStartARoutine) {
    testkit::LogCapture capture;
    object.SetActive(false);
    RoutineId id = host.StartRoutine([](Routines* t) -> Routine {
        t->Mark();
        co_return;
    }(this));
    // The id converts to false. Calling the lambda only creates the coroutine, so a refused start
    // means not even its first step ran, and no frame is marked.
    EXPECT_FALSE(id);
    EXPECT_TRUE(frames.empty());
}

}  // namespace
}  // namespace engine::test
