/*
 * Checks scene changes: a plain load that swaps scenes at the end of the frame, and an async load
 * that builds over several frames and can be held back before activation. The fixture registers
 * builders by name, and a load request runs the matching one. Builders attach components that
 * write their lifecycle into one shared log, which tests clear after the setup so that they
 * compare just the calls of the change itself.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "tests/kit/LogCapture.h"

namespace engine::test {
namespace {

class Scenes : public testing::Test {
protected:
    Log log;  // outlives the engine, whose teardown still writes to it
    Engine engine;

    void SetUp() override {
        engine.RegisterScene("Title",
                             [this](Scene& s) { s.CreateObject("TitleRoot").AddComponent<Probe>(log, "Title"); });
        engine.RegisterScene("Lobby", [this](Scene& s) {
            auto& root = s.CreateObject("UICanvas");
            root.AddChild("Coins").AddComponent<Probe>(log, "Lobby");
        });
        // Builds one object per frame and reports how far it got.
        engine.RegisterAsyncScene("BingoGame", [this](Scene& s) -> Routine {
            for (int i = 0; i < 4; ++i) {
                s.CreateObject("Card" + std::to_string(i)).AddComponent<Probe>(log, "Card" + std::to_string(i));
                // Reported as a share of the build alone: 0.25 after the first object, 1 after the
                // fourth.
                s.SetBuildProgress((i + 1) / 4.0f);
                co_await NextFrame{};
            }
        });
    }
};

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    auto& services = engine.ActiveScene().CreateObject("Services");
    auto& kept = services.AddComponent<Probe>(log, "Services");
    engine.DontDestroyOnLoad(services);
    engine.LoadScene("Title");
    engine.Tick(0.02f);
    EXPECT_EQ(engine.ActiveScene().Name(), "Title");
    ASSERT_NE(engine.Find("TitleRoot"), nullptr);
    // Drops the entries of Services and of Title waking up, which belong to the setup.
    log.clear();

    engine.LoadScene("Lobby");
    EXPECT_NE(engine.Find("TitleRoot"), nullptr);  // still there during this frame
    engine.Tick(0.02f);
    // Title woke at the end of the previous frame, so its Start falls into this one. The old scene
    // is torn down before the new one wakes, and Lobby has no Start yet because that waits for the
    // next frame.
    EXPECT_EQ(log, (Log{"Title.Start", "Title.OnDisable", "Title.OnDestroy", "Lobby.Awake", "Lobby.OnEnable"}));
    EXPECT_EQ(engine.Find("TitleRoot"), nullptr);
    EXPECT_NE(engine.Find("UICanvas/Coins"), nullptr);
    EXPECT_EQ(engine.Find("Services"), &services);
    int before = kept.updates;
    // The kept component goes on updating once a frame after the swap.
    engine.StepFrames(3);
    EXPECT_EQ(kept.updates, before + 3);
}

TEST_F(Scenes, AsyncLoadBuildsOverFramesAndWaitsForActivation) {
    engine.LoadScene("Title");
    // One frame brings Title in and the second lets it run Start, so that entry cannot turn up in
    // the log compared below.
    engine.StepFrames(2);
    log.clear();
    SceneLoad load = engine.LoadSceneAsync("BingoGame");
    load.SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(load.Progress(), 0);
    engine.Tick(0.02f);  // the build begins at the end of this frame with its first object
    // Building fills the first 0.9 of the progress and activation the rest. One object of four
    // gives 0.9 x 0.25 = 0.225.
    EXPECT_FLOAT_EQ(load.Progress(), 0.9f * 0.25f);
    // More frames than the build needs, so it now waits for the permission alone and the progress
    // stays at 0.9.
    engine.StepFrames(10);
    EXPECT_FLOAT_EQ(load.Progress(), 0.9f);
    EXPECT_FALSE(load.IsDone());
    EXPECT_TRUE(log.empty());  // built but inactive: nothing woke, the title still runs
    EXPECT_EQ(engine.ActiveScene().Name(), "Title");
    EXPECT_EQ(engine.Find("Card0"), nullptr);

    load.SetAllowSceneActivation(true);
    engine.Tick(0.02f);
    EXPECT_TRUE(load.IsDone());
    EXPECT_FLOAT_EQ(load.Progress(), 1);
    EXPECT_EQ(engine.ActiveScene().Name(), "BingoGame");
    // Objects wake in creation order, each with Awake and OnEnable together before the next one.
    // Their Start calls come in the next frame.
    EXPECT_EQ(log, (Log{"Title.OnDisable", "Title.OnDestroy", "Card0.Awake", "Card0.OnEnable", "Card1.Awake",
                        "Card1.OnEnable", "Card2.Awake", "Card2.OnEnable", "Card3.Awake", "Card3.OnEnable"}));
    engine.Tick(0.02f);
    EXPECT_EQ(log.back(), "Card3.Start");
}

TEST(SceneShutdown, AnEngineStoppedDuringAnAsyncLoadFreesEverything) {
    Log log;
    {
        Engine engine;
        // A coroutine lambda keeps its captures in the closure and not in the coroutine frame, so
        // the registered builder has to live as long as the build it started.
        engine.RegisterAsyncScene("Slow", [&log](Scene& s) -> Routine {
            s.CreateObject("First").AddComponent<Probe>(log, "First");
            // Far longer than the three frames below, so the engine is destroyed in the middle of
            // the build.
            co_await WaitSeconds{60};
        });
        engine.LoadSceneAsync("Slow");
        engine.StepFrames(3);
    }
    EXPECT_TRUE(log.empty());  // it never woke, so it is not destroyed either
}

TEST_F(Scenes, UnknownSceneIsReportedAndNothingChanges) {
    testkit::LogCapture capture;
    engine.LoadScene("Title");
    engine.Tick(0.02f);
    SceneLoad load = engine.LoadSceneAsync("Nowhere");
    // The handle of a failed load converts to false; the scene that was active stays.
    EXPECT_FALSE(load);
    engine.Tick(0.02f);
    EXPECT_EQ(engine.ActiveScene().Name(), "Title");
    EXPECT_NE(capture.Text().find("Nowhere"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
