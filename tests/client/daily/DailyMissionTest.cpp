// The daily missions against the real server: one finished by a spin and claimed after a
// watched video, one not reached, and midnight passing while the list is open.
#include "tests/client/daily/DailyFixture.h"

#include "client/daily/PopupDailyMission.h"

namespace daily_test {
namespace {

// Values of mid: the first is complete after one spin (1/1), the second asks for three (0/3).
constexpr int spinMission = 4, gamesMission = 1;

class DailyMissions : public DailyFixture {
protected:
    PopupDailyMission* OpenMissions() {
        auto* popup = Open<PopupDailyMission>(PopupType::PopupDailyMission);
        engine.StepSeconds(0.5);
        return popup;
    }
    // Finds a row by its mission's mid, passing over list items of another type; null when there
    // is none. Tests look the row up again after the list may have been refreshed, rather than
    // keep the old pointer.
    DailyMissionScrollItem* Row(PopupDailyMission& popup, int mid) {
        for (auto* row : popup.missionScroll->items)
            if (auto* item = dynamic_cast<DailyMissionScrollItem*>(row); item && item->dailyMissionData.mid == mid)
                return item;
        return nullptr;
    }
    void SpinOnServer() {
        // Posts the spin without the wheel popup, so no prize popup gets in the way. A reply with
        // no code reads as -1 and fails. ASSERT leaves this helper alone, not the calling test.
        ASSERT_EQ(server->Post("lobby/daily_spin", {{"spin_type", 1}}, token).value("code", -1), 0);
        FetchGameInfo();
    }
};

TEST_F(DailyMissions, AFinishedMissionIsPaidAfterTheVideoAndShowsCollected) {
    SpinOnServer();
    auto* popup = OpenMissions();
    auto* row = Row(*popup, spinMission);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->claimButtonObj->ActiveSelf());
    EXPECT_TRUE(row->rewardObj->ActiveSelf());
    EXPECT_FALSE(row->slider->GetGameObject().ActiveSelf());
    EXPECT_EQ(row->processText->text, "1/1");
    // Read after the spin, whose own prize may be coins, so that the later difference comes from
    // the mission alone.
    const int coins = StoredInt("coin");

    row->OnClickClaim();
    FinishVideo(false);
    Run(0.5);
    EXPECT_EQ(StoredInt("coin"), coins) << "closed part way: nothing claimed";
    EXPECT_EQ(Top(), PopupType::PopupDailyMission);

    // A new video may not be ready right after the last one, so the press is repeated up to three
    // times, two frames apart, and stops once a video shows.
    for (int i = 0; i < 3 && !VideoShowing(); ++i) {
        row->OnClickClaim();
        engine.StepFrames(2);
    }
    FinishVideo(true);
    // The answer has not been handled yet, which leaves a window to try a second press in.
    EXPECT_TRUE(PopupDailyMission::ClaimInFlight());
    row->OnClickClaim();  // pressed again before the answer: no second video, no second claim
    EXPECT_FALSE(VideoShowing());
    Pump([&] { return Top() == PopupType::PopupGetReward; });
    ASSERT_EQ(Top(), PopupType::PopupGetReward);
    // The expected reward is read from the mission table the game uses, not written here as a
    // number.
    const auto* mission = [&]() -> const SpecMission* {
        for (const auto& m : spec->data.specMission)
            if (m.mid == spinMission) return &m;
        return nullptr;
    }();
    ASSERT_NE(mission, nullptr);
    int coinReward = 0;
    // Adds up the coin slots, type 2, and skips the rest: slots of (2, 100), (1, 1) and (2, 50)
    // would give 150.
    for (auto [type, amount] : {std::pair{mission->reward_type_1, mission->reward_amount_1},
                                {mission->reward_type_2, mission->reward_amount_2},
                                {mission->reward_type_3, mission->reward_amount_3}})
        if (type == 2) coinReward += amount;
    EXPECT_EQ(StoredInt("coin"), coins + coinReward);
    EXPECT_EQ(player->userData.Coin(), StoredInt("coin"));

    CloseTop();
    ASSERT_EQ(Top(), PopupType::PopupDailyMission);
    row = Row(*popup, spinMission);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->completeObj->ActiveSelf());
    EXPECT_TRUE(row->disableButtonObj->ActiveSelf());
    EXPECT_FALSE(row->claimButtonObj->ActiveSelf());
    EXPECT_FALSE(row->rewardObj->ActiveSelf());
    EXPECT_EQ(lost, 0);
}

TEST_F(DailyMissions, AMissionNotReachedShowsItsProgressAndCannotBeClaimed) {
    auto* popup = OpenMissions();
    auto* row = Row(*popup, gamesMission);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->processText->text, "0/3");
    EXPECT_TRUE(row->slider->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(row->slider->Value(), 0);
    EXPECT_FALSE(row->claimButtonObj->ActiveSelf());
    EXPECT_FALSE(row->completeObj->ActiveSelf());
    const int coins = StoredInt("coin");
    // The handler is called directly although the button is hidden, so it must refuse by itself.
    row->OnClickClaim();
    EXPECT_FALSE(VideoShowing());
    Run(0.5);
    EXPECT_EQ(StoredInt("coin"), coins);
}

TEST_F(DailyMissions, MidnightWhileOpenShowsTheNewDay) {
    using namespace std::chrono;
    SpinOnServer();
    // Days are counted in UTC: 18:30 today is cut down to 00:00 today, and one day more gives the
    // coming midnight.
    const auto midnight = floor<days>(system_clock::now()) + days{1};
    // Set before the popup opens, so its countdown starts from five seconds.
    DayClock::SetNow(midnight - seconds{5});
    auto* popup = OpenMissions();
    EXPECT_EQ(popup->remainTimeText->text, "00:05");
    ASSERT_TRUE(Row(*popup, spinMission)->claimButtonObj->ActiveSelf());
    // Moves the server to one second past midnight, so at a real 18:30 it jumps 5 hours, 30
    // minutes and 1 second. It comes after opening, so the list first shows the old day, and the
    // server is already in the new one when the game's clock crosses over.
    server->AdvanceClock(duration_cast<milliseconds>(midnight - system_clock::now()) + milliseconds{1000});
    Run(5);
    // The row is looked up on each pass because the refresh may replace it.
    Pump([&] { return !Row(*popup, spinMission)->claimButtonObj->ActiveSelf(); });
    auto* row = Row(*popup, spinMission);
    EXPECT_EQ(row->processText->text, "0/1") << "the new day's missions start afresh";
    EXPECT_FALSE(row->claimButtonObj->ActiveSelf());
    Run(5);
    // Just after midnight a little under 24 hours remain; the minutes depend on how long the waits
    // took, so the hour alone is compared.
    EXPECT_EQ(popup->remainTimeText->text.substr(0, 3), "23:") << popup->remainTimeText->text;
}

}  // namespace
}  // namespace daily_test
