#include <nlohmann/json.hpp>

#include <cmath>

#include "client/match/GameDefines.h"
#include "engine/ui/GraphicRaycaster.h"
#include "tests/client/net/LoopbackServer.h"
#include "tests/client/play/PlayFixture.h"

namespace {

using nlohmann::json;
using play_test::PlayFixture;

json Card(int shift = 0) {
    auto column = [shift](int from, int count) {
        json numbers = json::array();
        for (int i = 0; i < count; ++i) numbers.push_back(from + (i + shift) % 15);
        return numbers;
    };
    return {{"B", column(1, 5)},
            {"I", column(16, 5)},
            {"N", column(31, 4)},
            {"G", column(46, 5)},
            {"O", column(61, 5)}};
}

json StartAnswer(int cards, int remainBingo, int reduceStart) {
    json data = {{"game_key", 7},
                 {"count_user_card", cards},
                 {"count_player", 120},
                 {"count_card", 480},
                 {"count_remain_bingo", remainBingo},
                 {"reduce_start", reduceStart},
                 {"user_item", json::array({{{"item_idx", 4}, {"count", 2}}})}};
    data["bingo_data"] = json::array();
    for (int i = 0; i < cards; ++i) data["bingo_data"].push_back(Card(i * 5));
    return {{"code", 0}, {"data", data}};
}

// The match scene against a server that answers the start request as the test says.
class MatchController : public PlayFixture {
protected:
    void SetUp() override {
        engine::Random::Shared().Seed(5);
        Open(server.Url());
        net->SetToken("token");
    }
    void Answer(const json& answer) { server.Answer("/api/v1/game/game_start", {200, answer.dump()}); }
    // Runs to the frame in which the start request goes out, then takes its answer before
    // the next frame: the frame count is then the answer's frame.
    void RunToAnswer() {
        ASSERT_TRUE(FramesUntil([this] { return UIManager::Instance().IsLoadingShown(); }, 100));
        AwaitAnswers();
        answerFrame = engine::Time::FrameCount();
    }
    int SinceAnswer() const { return engine::Time::FrameCount() - answerFrame; }

    clienttest::LoopbackServer server;
    int answerFrame = 0;
};

TEST_F(MatchController, TheOpeningRunsToItsFramesFromTheStartRequestToTheFirstBalls) {
    Answer(StartAnswer(1, 50, 10));
    OpenMatch(1);
    // The request goes out one second after the controller starts, not a frame earlier.
    EXPECT_TRUE(FramesUntil([this] { return UIManager::Instance().IsLoadingShown(); }, 100));
    EXPECT_EQ(FramesSinceStart(), 50);
    EXPECT_EQ(sounds.sfx.size(), 0u);
    AwaitAnswers();
    answerFrame = engine::Time::FrameCount();
    EXPECT_FALSE(UIManager::Instance().IsLoadingShown());
    ASSERT_TRUE(match.gameStartInfo);
    EXPECT_EQ(match.userItems.at(4).count, 2);
    EXPECT_EQ(Cells().size(), 25u);
    // The count-ups take their first step at once, one per frame after.
    EXPECT_EQ(match.remainBingo, 3);
    EXPECT_EQ(match.card, 12);
    EXPECT_EQ(sounds.FrameOf("bt_ingame_load"), answerFrame);  // with the answer, before the next frame
    EXPECT_EQ(sounds.Count("bt_ingame_load"), 1);
    EXPECT_FALSE(Cells()[0]->IsInteractable());

    int enabledAt = -1, readyAt = -1, playingAt = -1, firstBallAt = -1, secondBallAt = -1;
    for (int i = 0; i < 800; ++i) {
        Frame();
        if (enabledAt < 0 && Cells()[0]->IsInteractable()) enabledAt = SinceAnswer();
        if (readyAt < 0 && !sounds.voices.empty()) readyAt = SinceAnswer();
        if (playingAt < 0 && match.currentGameState == GameState::Playing) playingAt = SinceAnswer();
        if (firstBallAt < 0 && BallsLeft() == 74) firstBallAt = SinceAnswer();
        if (secondBallAt < 0 && BallsLeft() == 73) secondBallAt = SinceAnswer();
        if (SinceAnswer() == 16) {
            EXPECT_EQ(match.remainBingo, 51);  // 3, 6, ... overshoots to 51 and stays
        }
        if (SinceAnswer() == 39) {
            EXPECT_EQ(match.player, 120);  // 3 a frame
            EXPECT_EQ(match.card, 480);    // 12 a frame
        }
    }
    EXPECT_EQ(enabledAt, 75);  // 3 x 0.5 s of opening items
    EXPECT_EQ(readyAt, 200);   // "ready" after 4 s of searching for players
    EXPECT_EQ(sounds.voices.at(0).first, "-1");
    EXPECT_EQ(playingAt, 256);  // "go" 1.12 s later
    EXPECT_EQ(sounds.voices.at(1), (std::pair<std::string, int>{"0", answerFrame + 256}));
    EXPECT_EQ(firstBallAt, 430);   // the source's first tick at 1.6 s fell before play
    EXPECT_EQ(secondBallAt, 780);  // then one every 7 s
    EXPECT_EQ(match.remainBingo, 51);
}

TEST_F(MatchController, TheCountdownRunsItsThreePhasesToTheEndAndTheResultPopupASecondLater) {
    Answer(StartAnswer(2, 50, 74));  // the first ball leaves 74: the countdown starts with it
    OpenMatch(2);
    RunToAnswer();
    ASSERT_TRUE(FramesUntil([this] { return BallsLeft() == 74; }, 500));
    EXPECT_TRUE(Controller()->isEndCountdown);
    EXPECT_EQ(match.remainBallCountWhenEnd, 74);
    // Per frame: the step down, and whether the whole number changed to one at or below 30.
    struct Step {
        float step;
        bool crossedLow;
        int ticks;
    };
    std::vector<Step> steps;
    float previous = match.remainBingo;
    for (int i = 0; i < 3000 && match.currentGameState != GameState::Result; ++i) {
        const int ticksBefore = sounds.Count("bt_ingame_left_count");
        Frame();
        if (match.currentGameState == GameState::Result) break;
        const bool crossed =
            static_cast<int>(match.remainBingo) != static_cast<int>(previous) && match.remainBingo <= 30;
        steps.push_back({previous - match.remainBingo, crossed, sounds.Count("bt_ingame_left_count") - ticksBefore});
        previous = match.remainBingo;
    }
    ASSERT_EQ(match.currentGameState, GameState::Result);
    EXPECT_EQ(sounds.FrameOf("bt_ingame_left_count_end"), engine::Time::FrameCount());
    EXPECT_EQ(sounds.Count("bt_ingame_left_count_end"), 1);
    EXPECT_LE(match.remainBingo, 0);
    // Each phase keeps one speed (bingos per second) within its range: 1 ± 0.5, 2.2 ± 1.1,
    // 4 ± 2.9; another player's bingo drops one more now and then.
    std::vector<float> phases;
    std::size_t lastPhaseFrom = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const float speed = steps[i].step / 0.02f;
        if (speed > 10) continue;
        if (phases.empty() || std::abs(speed - phases.back()) > 0.01f) {
            phases.push_back(speed);
            lastPhaseFrom = i;
        }
    }
    ASSERT_EQ(phases.size(), 3u);
    EXPECT_NEAR(phases[0], 1.0f, 0.5f + 1e-3f);
    EXPECT_NEAR(phases[1], 2.2f, 1.1f + 1e-3f);
    EXPECT_NEAR(phases[2], 4.0f, 2.9f + 1e-3f);
    // The last phase ticks once per whole number crossed at or below 30; the others never do.
    int ticks = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ticks += steps[i].ticks;
        EXPECT_EQ(steps[i].ticks, i >= lastPhaseFrom && steps[i].crossedLow ? 1 : 0) << "frame " << i;
    }
    EXPECT_GT(ticks, 3);
    // Input stops at once; the result popup is asked for 1 s later.
    EXPECT_FALSE(engine.Find("UICanvas")->GetComponent<engine::GraphicRaycaster>()->IsEnabled());
    const int endFrame = engine::Time::FrameCount();
    ASSERT_TRUE(FramesUntil([this] { return Result() != nullptr; }, 100));
    EXPECT_EQ(Result()->frame, endFrame + 50);
    ASSERT_EQ(Result()->records.size(), 2u);  // one record per card
    EXPECT_TRUE(Result()->records[0] && Result()->records[1]);
    const int ballsAtEnd = BallsLeft();
    engine.StepSeconds(14);
    EXPECT_EQ(BallsLeft(), ballsAtEnd);  // no ball after the end
}

TEST_F(MatchController, ARoomWhoseBingosAllGoEarlyEndsAtZeroInsteadOfWaitingForTheCountdown) {
    Answer(StartAnswer(1, 50, 10));
    OpenMatch(1);
    RunToAnswer();
    ASSERT_TRUE(FramesUntil([this] { return BallsLeft() == 73; }, 1000));
    // The room's last bingo goes while 73 balls are still in the pool.
    match.remainBingo = 0;
    Frame();
    EXPECT_EQ(match.currentGameState, GameState::Result);
    EXPECT_EQ(match.remainBallCountWhenEnd, 73);
    EXPECT_EQ(sounds.Count("bt_ingame_left_count_end"), 1);
    engine.StepSeconds(30);
    EXPECT_EQ(sounds.Count("bt_ingame_left_count_end"), 1);
    EXPECT_EQ(BallsLeft(), 73);
    // A gauge that fills after the end, in auto mode, uses nothing and reports nothing.
    ASSERT_EQ(Gauge().currentItemIndex, 4);
    Gauge().targetGaugeValue = 1.02f;
    engine.StepSeconds(2);
    EXPECT_EQ(Gauge().Level(), 1.0f);
    EXPECT_TRUE(match.usedItemsInGame.empty());
    EXPECT_EQ(match.userItems.at(4).count, 2);
}

TEST_F(MatchController, OtherPlayersWinOnlyOnceTheBallLeavesTwentyAboveTheCountdown) {
    Answer(StartAnswer(1, 50, 10));
    OpenMatch(1);
    RunToAnswer();
    // Ball 44 leaves 31: no ball up to it lowers the counter (a decrease lands within 3.5 s).
    ASSERT_TRUE(FramesUntil([this] { return BallsLeft() == 31; }, 44 * 350 + 500));
    engine.StepSeconds(3.6);
    EXPECT_EQ(match.remainBingo, 51);
    // Ball 45 leaves 30 and is already eligible; of the next twenty one in three lowers it.
    ASSERT_TRUE(FramesUntil([this] { return BallsLeft() == 11; }, 20 * 350 + 500));
    engine.StepSeconds(3.6);
    EXPECT_LT(match.remainBingo, 51);
    EXPECT_GT(match.remainBingo, 51 - 21);
    EXPECT_FALSE(Controller()->isEndCountdown);
    ASSERT_TRUE(FramesUntil([this] { return BallsLeft() == 10; }, 400));
    EXPECT_TRUE(Controller()->isEndCountdown);
    EXPECT_EQ(match.remainBallCountWhenEnd, 10);
}

TEST_F(MatchController, ANegativeCountdownStartCountsAsNone) {
    Answer(StartAnswer(1, 50, -4));
    OpenMatch(1);
    RunToAnswer();
    ASSERT_TRUE(match.gameStartInfo);
    EXPECT_EQ(match.gameStartInfo->reduce_start, 0);
    ASSERT_TRUE(FramesUntil([this] { return BallsLeft() == 1; }, 75 * 350 + 500));
    EXPECT_FALSE(Controller()->isEndCountdown);
    ASSERT_TRUE(FramesUntil([this] { return BallsLeft() == 0; }, 400));
    EXPECT_TRUE(Controller()->isEndCountdown);
    EXPECT_EQ(match.remainBallCountWhenEnd, 0);
}

struct BrokenStart {
    const char* name;
    json answer;
};

TEST_F(MatchController, AStartThatCannotBeDealtOpensTheConnectionLostNoticeWithNoMatch) {
    json badCard = StartAnswer(1, 50, 10);
    badCard["data"]["bingo_data"][0]["N"].push_back(40);  // five numbers where four belong
    json refused = {{"code", 3}};
    json tooFew = StartAnswer(1, 50, 10);
    tooFew["data"]["bingo_data"] = json::array();
    for (const auto& c : {BrokenStart{"a card record the factory refuses", badCard},
                          BrokenStart{"a refused answer", refused}, BrokenStart{"no card record", tooFew}}) {
        SCOPED_TRACE(c.name);
        Answer(c.answer);
        OpenMatch(1);
        RunToAnswer();
        Frame();
        EXPECT_EQ(TopPopup(), PopupType::PopupNetworkDisconnected);
        EXPECT_TRUE(Cells().empty());
        engine.StepSeconds(12);
        EXPECT_EQ(BallsLeft(), 75);
        EXPECT_EQ(match.currentGameState == GameState::Playing, false);
        PopupManager::Instance().CloseAllPopup();
    }
}

}  // namespace

namespace {

bool Sent(clienttest::LoopbackServer& server, const std::string& path) {
    const auto paths = server.Paths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST_F(MatchController, LeavingMidMatchDropsItWithoutASettlementAndTheNextStartsClean) {
    Answer(StartAnswer(2, 50, 10));
    OpenMatch(2);
    RunToAnswer();
    ASSERT_TRUE(FramesUntil([this] { return BallsLeft() == 73; }, 1000));
    // An item is on its way to a cell when the player leaves.
    Gauge().targetGaugeValue = 1.02f;
    ASSERT_TRUE(FramesUntil([this] { return !match.usedItemsInGame.empty(); }, 200));
    engine.LoadScene(GameScenes::titleScene);
    ASSERT_TRUE(FramesUntil([this] { return Controller() == nullptr; }, 20));
    EXPECT_EQ(Tarsel::Code::Infrastructure::Collections::BingoCardsCollection::Default().Count(), 0);
    for (int i = 0; i < 1500; ++i) Frame();  // 30 s: no ball, no countdown, no result
    EXPECT_NE(TopPopup(), PopupType::PopupGameQuit);
    EXPECT_FALSE(Sent(server, "/api/v1/game/game_end"));

    OpenMatch(1);
    RunToAnswer();
    EXPECT_EQ(Cells().size(), 25u);
    EXPECT_EQ(Tarsel::Code::Infrastructure::Collections::BingoCardsCollection::Default().Count(), 1);
    EXPECT_FALSE(Controller()->isEndCountdown);
    EXPECT_TRUE(match.usedItemsInGame.empty());
    EXPECT_EQ(match.remainBingo, 3);  // the new room counts up from nothing
}

TEST_F(MatchController, LeavingBeforeTheStartAnswerDealsNothingAndLeavesNoLoadingShown) {
    server.Answer("/api/v1/game/game_start", {200, StartAnswer(1, 50, 10).dump(), std::chrono::milliseconds(300)});
    engine.RegisterScene("Elsewhere", [](engine::Scene&) {});
    OpenMatch(1);
    ASSERT_TRUE(FramesUntil([this] { return UIManager::Instance().IsLoadingShown(); }, 100));
    engine.LoadScene("Elsewhere");
    ASSERT_TRUE(FramesUntil([this] { return Controller() == nullptr; }, 20));
    AwaitAnswers();
    Frame();
    EXPECT_FALSE(UIManager::Instance().IsLoadingShown());
    EXPECT_EQ(Tarsel::Code::Infrastructure::Collections::BingoCardsCollection::Default().Count(), 0);
    EXPECT_FALSE(match.gameStartInfo);
}

}  // namespace
