/*
 * Tests delayed and repeating calls against the frame counter. A step lasts 0.02 s, so a delay of
 * 1 s is reached on frame 50, and the tests compare the recorded frames with such sums. Calls can
 * carry a key for cancelling and querying, and they end when their object is deactivated.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InvokeScheduler.h"

namespace engine::test {
namespace {

class Invokes : public testing::Test {
protected:
    Engine engine;
    GameObject& object = engine.ActiveScene().CreateObject("Source");
    Host& host = object.AddComponent<Host>();
    std::vector<int> calls;  // frames of the calls
    std::function<void()> Record() {
        return [this] { calls.push_back(Time::FrameCount()); };
    }
};

TEST_F(Invokes, DelayedCallRunsOnceOnTheFrameTheDelayIsReached) {
    host.Invoke(Record(), 1);
    host.Invoke(Record(), 0);  // a zero delay still waits for the next frame
    engine.StepFrames(200);
    EXPECT_EQ(calls, (std::vector<int>{1, 50}));
}

TEST_F(Invokes, RepeatingCallKeepsItsPeriodFromTheFirstDueTime) {
    // Ball calling: first tick 0.1 s after the start, then every 7 s.
    host.InvokeRepeating(Record(), 0.1f, 7, "balls");
    engine.StepSeconds(21.2);
    // Due at 0.1, 7.1, 14.1 and 21.1 s; divided by 0.02 s these are the frames listed.
    EXPECT_EQ(calls, (std::vector<int>{5, 355, 705, 1055}));
    EXPECT_TRUE(host.IsInvoking("balls"));
}

TEST_F(Invokes, CancelByKeyLeavesTheOthers) {
    host.InvokeRepeating(Record(), 0, 0.1f, "fast");
    // Records -1 instead of a frame, to tell this call from the "fast" ones. It is due on frame
    // 25, within the 40 frames run.
    host.Invoke([this] { calls.push_back(-1); }, 0.5f, "slow");
    engine.StepFrames(10);  // due at 0, 0.1, 0.2 s: frames 1, 5, 10
    host.CancelInvoke("fast");
    EXPECT_FALSE(host.IsInvoking("fast"));
    EXPECT_TRUE(host.IsInvoking("slow"));
    engine.StepFrames(30);
    EXPECT_EQ(calls, (std::vector<int>{1, 5, 10, -1}));
    EXPECT_FALSE(host.IsInvoking());
}

TEST_F(Invokes, CancelAllAndDeactivationStopEverything) {
    host.InvokeRepeating(Record(), 0.1f, 0.1f);
    host.Invoke(Record(), 0.3f, "once");
    host.CancelInvoke();
    EXPECT_FALSE(host.IsInvoking());
    host.InvokeRepeating(Record(), 0.1f, 0.1f);
    engine.StepFrames(5);
    object.SetActive(false);
    // Activating the object again does not bring the dropped calls back.
    object.SetActive(true);
    engine.StepFrames(50);
    EXPECT_EQ(calls, std::vector<int>{5});
    EXPECT_EQ(engine.Invokes().Count(), 0u);
}

TEST_F(Invokes, ACallMayCancelItself) {
    int count = 0;
    host.InvokeRepeating(
        [&] {
            // Cancels from inside the running call, so the scheduler must cope with losing the
            // entry it is executing.
            if (++count == 3) host.CancelInvoke("self");
        },
        0, 0.02f, "self");
    engine.StepFrames(10);
    EXPECT_EQ(count, 3);
}

TEST_F(Invokes, FollowScaledTime) {
    engine.SetTimeScale(2);
    host.Invoke(Record(), 1);
    engine.StepFrames(30);
    // At double speed a frame advances 0.04 s, so 1 s is reached after 25 frames.
    EXPECT_EQ(calls, std::vector<int>{25});
}

}  // namespace
}  // namespace engine::test
