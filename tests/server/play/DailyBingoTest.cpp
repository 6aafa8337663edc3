/*
 * Plays the daily bingo over HTTP as a signed-in player and checks the card, the ball count and
 * the bingo lines after each call. One test spends the whole stock and then refills it with an ad
 * reward; the other checks that the card stays the same between requests and between players.
 * Expected amounts come from the default game tables, not from fixed numbers.
 */
#include <gtest/gtest.h>

#include <set>

#include "server/seed/GameTables.h"
#include "tests/server/harness/ServerTest.h"
#include "tests/server/play/PlayClient.h"

using namespace play_test;
using nlohmann::json;

namespace {

class DailyBingoTest : public PlayServerTest {};

}  // namespace

TEST_P(DailyBingoTest, EachCallSpendsABallAndNoBallsIsRefused) {
    auto player = NewPlayer(*_server);
    auto data = player.Post("game/get_daily_bingo_data");
    ASSERT_EQ(data.value("code", -1), 0) << data.dump();
    const int balls = data["data"]["user_ball"];
    const auto& tables = server::seed::GameTables::Default();
    // Opening the daily bingo adds its balls to those the player had at sign-in.
    EXPECT_EQ(balls, player.user["ball"].get<int>() + tables.OptionInt("DAILY_BINGO_BALL", 0));
    EXPECT_EQ(data["data"]["base_map"][2][2], 99);
    EXPECT_EQ(data["data"]["marked_map"][2][2], 1);
    EXPECT_GT(data["data"]["remain_time"].get<int>(), 0);

    std::set<int> called;
    int lines = 0;
    // `left` is the stock expected after the call, so the last round checks 0 and the loop makes
    // exactly `balls` calls.
    for (int left = balls - 1; left >= 0; --left) {
        auto call = player.Post("game/call_a_ball");
        ASSERT_EQ(call.value("code", -1), 0) << call.dump();
        const auto& c = call["data"];
        EXPECT_EQ(c["user_ball"], left);
        EXPECT_EQ(c["user"]["ball"], left);
        // insert reports false for a number already in the set, so a repeated ball fails here.
        EXPECT_TRUE(called.insert(c["ball_number"].get<int>()).second);
        int row = c["selected_row"], column = c["selected_column"];
        // A negative row means the ball is not on the card, and there is no square to look up.
        if (row >= 0) {
            EXPECT_EQ(c["base_map"][row][column], c["ball_number"]);
            EXPECT_NE(c["marked_map"][row][column], 0);
        }
        // A call can complete several lines or none, so the running sum is what total_bingo_count
        // must match, with one reward for each new line.
        lines += static_cast<int>(c["bingo_line_array"].size());
        EXPECT_EQ(c["total_bingo_count"], lines);
        EXPECT_EQ(c["reward_array"].size(), c["bingo_line_array"].size());
    }
    auto refused = player.Post("game/call_a_ball");
    EXPECT_NE(refused.value("code", 0), 0);
    EXPECT_EQ(player.User()["ball"], 0);

    // A video in the out-of-balls popup brings balls back.
    auto video = player.Post("shop/ad_reward", {{"type", 6}});
    ASSERT_EQ(video.value("code", -1), 0);
    // The stock was 0, so it must now equal the reward exactly.
    EXPECT_EQ(video["data"]["user"]["ball"], tables.OptionInt("AD_BALL", 0));
    EXPECT_EQ(player.Post("game/call_a_ball").value("code", -1), 0);
}

TEST_P(DailyBingoTest, TheDaysCardIsSharedAndKeptWithinTheDay) {
    auto player = NewPlayer(*_server);
    auto first = player.Post("game/get_daily_bingo_data")["data"];
    auto call = player.Post("game/call_a_ball")["data"];
    auto second = player.Post("game/get_daily_bingo_data")["data"];
    EXPECT_EQ(first["base_map"], second["base_map"]);
    // Reading the card again must show the mark state the call left, and must not hand out the
    // daily balls a second time.
    EXPECT_EQ(second["marked_map"], call["marked_map"]);
    EXPECT_EQ(second["user_ball"].get<int>(), first["user_ball"].get<int>() - 1);

    auto other = NewPlayer(*_server);
    EXPECT_EQ(other.Post("game/get_daily_bingo_data")["data"]["base_map"], first["base_map"]);
}

// Runs each test above once per back end, with the back end's name at the end of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, DailyBingoTest, testing::ValuesIn(testing_server::Backends()),
                         testing_server::BackendName);
