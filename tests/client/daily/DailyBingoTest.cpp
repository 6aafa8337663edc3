// The daily bingo against the real server: balls called back to back (well within a second of
// each other) to a line and on to a full card, every line's reward shown once; the no-balls
// popup and its video; the day running out while the card is open.
#include "tests/client/daily/DailyFixture.h"

#include "client/daily/PopupDailyBingo.h"
#include "client/daily/PopupLayerOrder.h"
#include "client/result/RewardPopups.h"
#include "protocol/BingoLines.h"

namespace daily_test {
namespace {

class DailyBingo : public DailyFixture {
protected:
    PopupDailyBingo* OpenBingo() {
        FetchDailyBingo();
        auto* popup = Open<PopupDailyBingo>(PopupType::PopupDailyBingo);
        engine.StepSeconds(0.5);
        return popup;
    }
    bool FullCard() const {
        for (const auto& row : player->marked_map)
            for (int mark : row)
                if (mark == 0) return false;
        return true;
    }
    // Closes the reward popups as they come, as a player would.
    int CloseRewards() {
        int closed = 0;
        while (Top() == PopupType::PopupGetReward) {
            CloseTop();
            ++closed;
        }
        return closed;
    }
};

TEST_F(DailyBingo, BallsCalledBackToBackShowEveryLinesRewardOnce) {
    SetStored("ball", 100);
    auto* popup = OpenBingo();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup_layer::CurrentOrder(), popup_layer::liftedOrder);
    ASSERT_EQ(Top(), PopupType::PopupDailyBingoReceiveBalls) << "the balls held, shown as it opens";
    CloseTop();

    int closed = 0, calls = 0;
    bool sawLine = false;
    while (!FullCard() && calls < 80) {
        const int linesBefore = player->total_bingo_count;
        popup->OnClickCallBingoBall();
        EXPECT_TRUE(popup->AwaitingAnswer());
        popup->OnClickCallBingoBall();  // a second press before the answer sends nothing
        Pump([&] { return !popup->AwaitingAnswer(); });
        ++calls;
        if (!sawLine && player->total_bingo_count > linesBefore) {
            sawLine = true;
            // The line's cells carry the bingo mark; the first reward slot is done.
            EXPECT_TRUE(popup->rewardBoard->completeObjs[0]->ActiveSelf());
            EXPECT_FALSE(popup->rewardBoard->defaultObjs[0]->ActiveSelf());
            int bingoCells = 0;
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 5; ++c) bingoCells += player->marked_map[r][c] == 2;
            EXPECT_GE(bingoCells, 4);
            EXPECT_EQ(popup->RewardsShown(), 0) << "the first reward waits a second";
        }
        closed += CloseRewards();
    }
    ASSERT_TRUE(FullCard()) << "after " << calls << " balls";
    EXPECT_EQ(player->total_bingo_count, protocol::kLineCount);
    // The queue drains one popup after another.
    for (int i = 0; i < 40 && popup->RewardsShown() < protocol::kLineCount; ++i) {
        Run(0.3);
        closed += CloseRewards();
    }
    Run(2);
    closed += CloseRewards();
    EXPECT_EQ(popup->RewardsShown(), protocol::kLineCount) << "one reward per line, none lost, none twice";
    EXPECT_EQ(closed, protocol::kLineCount);
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(popup->rewardBoard->completeObjs[k]->ActiveSelf());
    EXPECT_EQ(player->user_ball, StoredInt("ball"));
    EXPECT_EQ(player->userData.Coin(), StoredInt("coin"));
    EXPECT_EQ(lost, 0);
}

TEST_F(DailyBingo, NoBallsOpensTheVideoOfferWhichGivesBalls) {
    FetchDailyBingo();  // the day's first fetch grants the day's balls
    SetStored("ball", 0);
    auto* popup = OpenBingo();
    ASSERT_EQ(player->user_ball, 0);
    ASSERT_EQ(Top(), PopupType::PopupDailyBingo) << "no ball count shown without balls";
    popup->OnClickCallBingoBall();
    ASSERT_EQ(Top(), PopupType::PopupDailyBingoNoBalls);
    EXPECT_FALSE(popup->AwaitingAnswer()) << "nothing is sent without balls";

    auto* noBalls = dynamic_cast<PopupDailyBingoNoBalls*>(PopupManager::Instance().GetCurrentPopup());
    noBalls->OnClickFriend();  // nothing to open yet
    EXPECT_EQ(Top(), PopupType::PopupDailyBingoNoBalls);
    noBalls->OnClickAd();
    FinishVideo(false);
    Run(0.5);
    EXPECT_EQ(StoredInt("ball"), 0) << "a video closed part way gives nothing";
    for (int i = 0; i < 3 && !VideoShowing(); ++i) {
        noBalls->OnClickAd();
        engine.StepFrames(2);
    }
    FinishVideo(true);
    Pump([&] { return Top() == PopupType::PopupGetPowerUp; });
    ASSERT_EQ(Top(), PopupType::PopupGetPowerUp);
    EXPECT_GT(player->user_ball, 0);
    EXPECT_EQ(player->user_ball, StoredInt("ball"));
    CloseTop();
    EXPECT_EQ(Top(), PopupType::PopupDailyBingo) << "the reward's close also closes the offer";
}

TEST_F(DailyBingo, TheDayRunningOutReturnsToTheLobbyOnceAndPutsTheLayerBack) {
    auto* popup = OpenBingo();
    if (Top() == PopupType::PopupDailyBingoReceiveBalls) CloseTop();
    ASSERT_EQ(Top(), PopupType::PopupDailyBingo);
    EXPECT_EQ(popup_layer::CurrentOrder(), popup_layer::liftedOrder);
    player->dailyBingoRemainTime = 1.5f;
    Run(1);
    EXPECT_EQ(toLobby, 0);
    EXPECT_EQ(popup->remainTimeText->text, "00:01");
    Run(1);
    EXPECT_EQ(toLobby, 1);
    Run(1);
    EXPECT_EQ(toLobby, 1) << "asked once";
    EXPECT_EQ(popup->remainTimeText->text, "00:00");
    // The scene switch closes every popup without their close actions: the layer still goes back.
    PopupManager::Instance().CloseAllPopup();
    engine.StepFrames(1);
    EXPECT_EQ(popup_layer::CurrentOrder(), PopupManager::sortingOrder);

    // Opened again and closed by its own button: back again too.
    OpenBingo();
    if (Top() == PopupType::PopupDailyBingoReceiveBalls) CloseTop();
    EXPECT_EQ(popup_layer::CurrentOrder(), popup_layer::liftedOrder);
    CloseTop();
    EXPECT_EQ(popup_layer::CurrentOrder(), PopupManager::sortingOrder);
}

}  // namespace
}  // namespace daily_test
