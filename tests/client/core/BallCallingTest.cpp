// Ball calling on the engine's virtual clock, the board's reaction and the tube.
#include <algorithm>
#include <set>

#include "client/core/scene/GeneratedNumbersManager.h"
#include "client/core/scene/generators/BingoBallsSource.h"
#include "client/core/scene/views/BingoBallsTubeView.h"
#include "client/match/GameDefines.h"
#include "engine/Time.h"
#include "tests/client/core/SceneFixture.h"

namespace scene_test {
namespace {

// One entry per ball event. The last field is what match.lastGeneratedNumber held while the
// listeners were running, which is how a test sees whether the match was updated before or after
// them.
struct Call {
    double at;
    int number;
    int lastGeneratedDuringListeners;
};

class BallCalling : public MatchScene {
protected:
    // The recorder subscribes before a test calls Begin, so the first ball cannot be missed. The
    // time is taken inside the listener and is therefore the moment of the event, not the end of
    // the step.
    BallCalling() {
        Locator().BingoBallsSource()->BingoBallGenerated().Subscribe(
            this, "record", [this](engine::Object&, const Events::Args::BingoBallGeneratedEventArgs& args) {
                calls.push_back({engine::Time::GameTime(), args.Ball.Number(), match.lastGeneratedNumber});
            });
    }
    std::vector<Call> calls;
};

// The timer first ticks 0.1 s after Begin and then once per gap, whether or not a ball may be
// called. Stepping 5 + 16 = 21 s covers 0.1, 7.1 and 14.1; the next tick, at 21.1, is just out of
// reach. The expected times depend on the gap constant being 7 s.
TEST_F(BallCalling, EverySevenSecondsWhilePlayingOnly) {
    auto* source = Locator().BingoBallsSource();
    double begin = engine::Time::GameTime();
    source->Begin(GameDefines::bingoBallGenerateGapTime);
    engine.StepSeconds(5.0);  // the opening: the tick at 0.1 s calls nothing
    EXPECT_TRUE(calls.empty());
    match.currentGameState = GameState::Playing;
    engine.StepSeconds(16.0);  // to 21 s: ticks at 7.1 and 14.1
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[0].at - begin, 7.1, 0.021);
    EXPECT_NEAR(calls[1].at - begin, 14.1, 0.021);
    // 75 - 2 = 73: the tick skipped during the opening must not have taken a ball from the pool.
    // The same count after the result state shows that those ticks draw nothing either.
    EXPECT_EQ(source->GetRemainBallCount(), 73);

    match.currentGameState = GameState::Result;
    engine.StepSeconds(30.0);
    EXPECT_EQ(calls.size(), 2u) << "no ball once the match has left the playing state";
    EXPECT_EQ(source->GetRemainBallCount(), 73);
}

TEST_F(BallCalling, StopEndsTheCallingAndHidesTheSource) {
    auto* source = Locator().BingoBallsSource();
    match.currentGameState = GameState::Playing;
    source->Begin(7.0f);
    engine.StepSeconds(7.2);
    ASSERT_EQ(calls.size(), 2u) << "playing from the start: the tick at 0.1 s calls too";
    // The ticks at 0.1 and 7.1 have passed by 7.2 s. Without Stop, four more would fall into the
    // next 30 s.
    source->Stop();
    engine.StepSeconds(30.0);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(engine.Find("UICanvas/CoreSceneObjects/BingoBallsSource"));
}

// The last ball comes at 0.1 + 74 * 1.5 = 111.1 s, so 120 s leaves several gaps with an empty
// pool. Drawing from an empty pool throws, so the source has to notice the end itself and still
// stay enabled.
TEST_F(BallCalling, SeventyFiveBallsThenSilenceWithoutFailing) {
    auto& source = At<Generators::BingoBallsSource>("BingoBallsSource");
    match.currentGameState = GameState::Playing;
    source.Begin(1.5f);  // the tube keeps up with a ball every 1.5 s
    engine.StepSeconds(120.0);
    ASSERT_EQ(calls.size(), 75u);
    std::set<int> numbers;
    for (const auto& call : calls) numbers.insert(call.number);
    EXPECT_EQ(numbers.size(), 75u);
    EXPECT_TRUE(source.IsEnabled());
    EXPECT_EQ(source.GetRemainBallCount(), 0);
    // Each ball is spoken and becomes the last number only after its listeners ran.
    ASSERT_EQ(sound.voices.size(), 75u);
    EXPECT_EQ(sound.voices.front(), calls.front().number);
    // The first listener still sees 1, the value from before any ball, and the second sees the
    // first ball's number. Updating the match before raising the event would break both checks.
    EXPECT_EQ(calls.front().lastGeneratedDuringListeners, 1);
    EXPECT_EQ(calls[1].lastGeneratedDuringListeners, calls[0].number);
    EXPECT_EQ(match.lastGeneratedNumber, calls.back().number);
}

TEST_F(BallCalling, BoardLightsCalledNumbers) {
    auto& board = At<Core::GeneratedNumbersManager>("GeneratedNumbersManager");
    Locator().BingoBallsSource()->Begin(7.0f);
    // Uses up the tick at 0.1 s while the match is not yet playing. The following 7 s reach 7.2 s
    // and so contain exactly one ball, at 7.1.
    engine.StepSeconds(0.2);
    match.currentGameState = GameState::Playing;
    engine.StepSeconds(7.0);
    ASSERT_EQ(calls.size(), 1u);
    int n = calls[0].number;
    EXPECT_TRUE(board.CheckIfNumberWasGenerated(n));
    EXPECT_EQ(board.Cell(n)->Color(), Views::GeneratedNumberView::Called);
    EXPECT_EQ(board.Cell(n)->Text(), std::to_string(n));
    EXPECT_EQ(board.GetNotMarkedButGeneratedBallNumber(), std::vector<int>{n});
    // The board has a cell for the centre value 76 as well, though no ball can carry that number.
    EXPECT_FALSE(board.CheckIfNumberWasGenerated(76));
    EXPECT_EQ(board.Cell(76)->Number(), 76);
}

TEST_F(BallCalling, TubeShowsSixBallsAndTheSeventhPushesTheFirstOut) {
    auto& tube = At<Views::BingoBallsTubeView>("BingoBallsTube");
    Locator().BingoBallsSource()->Begin(7.0f);
    engine.StepSeconds(0.2);
    match.currentGameState = GameState::Playing;
    // The clock ends at 0.2 + 42 - 0.2 + 1.5 = 43.5 s, which is 1.4 s after the sixth ball and
    // well before the seventh at 49.1.
    engine.StepSeconds(6 * 7.0 - 0.2 + 1.5);  // balls at 7.1 ... 42.1, the last tween done
    ASSERT_EQ(calls.size(), 6u);
    const auto& pool = tube.Queue()->Pool().Balls();
    auto heightOf = [&](int i) { return pool[i]->GetTransform().AnchoredPosition().y; };
    // The newest ball rests at 0 and each older one 140 lower: ball 0 at -700, ball 5 at 0. The
    // index is the place in the pool, which matches the calling order until a ball is reused.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(heightOf(i), -140.0f * (5 - i), 0.01f) << i;
    EXPECT_EQ(pool[5]->NumberText(), std::to_string(calls[5].number));

    engine.StepSeconds(7.0);  // the seventh ball
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(tube.Queue()->Count(), 6u);
    EXPECT_TRUE(pool[0]->IsDisabled()) << "the first ball slid out and was hidden";
    // One step below the lowest visible place: 6 * 140 = 840. The hidden ball keeps that position
    // until it is used again.
    EXPECT_NEAR(heightOf(0), -840.0f, 0.01f);
    for (int i = 1; i < 7; ++i) EXPECT_NEAR(heightOf(i), -140.0f * (6 - i), 0.01f) << i;

    engine.StepSeconds(7.0);  // the eighth reuses the first pooled ball
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_FALSE(pool[0]->IsDisabled());
    EXPECT_EQ(pool[0]->NumberText(), std::to_string(calls[7].number));
    // The unchanged object name shows that the eighth call took over the hidden ball with a new
    // number instead of creating another one.
    EXPECT_EQ(pool[0]->GetGameObject().Name(), "BingoBallView_0");
}

}  // namespace
}  // namespace scene_test

namespace scene_test {
namespace {

// Returns the message of a thrown std::exception, so a test can compare the exact text. Anything
// else thrown passes through and fails the test.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

TEST_F(MatchScene, TubeRefusesAnEmptyPoolAndAFullOne) {
    auto& parent = *engine.Find("UICanvas");
    auto ball = Core::CoreSceneObjects::BingoBallTemplate();
    EXPECT_EQ(ErrorOf([&] { Collections::BingoBallViewsQueue(parent, ball, 0, {}); }),
              "Can't initialize objects pool. Instances count should be greater than zero");
    Collections::BingoBallViewsQueue queue(parent, ball, 2, {});
    queue.SetBBallSprite("ball_b");
    queue.Enqueue(Models::BingoLetter::B, 1);
    queue.Enqueue(Models::BingoLetter::B, 2);  // the first starts leaving: both balls still shown
    EXPECT_EQ(ErrorOf([&] { queue.Enqueue(Models::BingoLetter::B, 3); }), "there are not enough polled objects");
    // The pool is checked before the image: a letter without an image still reports the full pool
    // while both balls are in use.
    EXPECT_EQ(ErrorOf([&] { queue.Enqueue(Models::BingoLetter::I, 16); }), "there are not enough polled objects");
    // Long enough for the leaving ball to finish and return to the pool, so the next call gets
    // past the pool check and fails on the image.
    engine.StepSeconds(1.1);
    EXPECT_EQ(ErrorOf([&] { queue.Enqueue(Models::BingoLetter::I, 16); }), "sprite") << "no image for the letter I";
}

}  // namespace
}  // namespace scene_test
