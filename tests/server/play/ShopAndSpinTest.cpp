/*
 * Plays the daily spins, the power-up shop and the video rewards against a running server, once
 * per back end. Each test signs in a new guest, posts commands in an order that uses up an
 * allowance or a balance, and compares the answers with the default game tables. The order
 * matters, because each step relies on the spins, coins or videos spent by the earlier ones.
 */
#include <gtest/gtest.h>

#include "server/seed/GameTables.h"
#include "tests/server/harness/ServerTest.h"
#include "tests/server/play/PlayClient.h"

using namespace play_test;
using nlohmann::json;

namespace {

const server::seed::GameTables& Tables() { return server::seed::GameTables::Default(); }

// Sums the counts over the whole list, so a purchase can be checked without knowing which items it
// gave.
int TotalItems(const json& user) {
    int total = 0;
    for (const auto& item : user["user_item"]) total += item["count"].get<int>();
    return total;
}

class ShopAndSpinTest : public PlayServerTest {};

}  // namespace

TEST_P(ShopAndSpinTest, TheFreeAndVideoSpinsOnceADayThenCoins) {
    auto player = NewPlayer(*_server);
    auto lobby = player.Post("lobby/game_info")["data"];
    EXPECT_EQ(lobby["is_user_free_spin"], 1);
    EXPECT_EQ(lobby["is_user_ad_spin"], 1);

    auto free = player.Post("lobby/daily_spin", {{"spin_type", 1}});
    // The fallback code is the value that fails the check: -1 where success is expected, 0 where a
    // refusal is. An answer without a code therefore never passes.
    ASSERT_EQ(free.value("code", -1), 0) << free.dump();
    const auto& won = free["data"]["reward_data"];
    auto wheel = Tables().Wheel(1, 0);
    const int slot = won["spin_no"].get<int>();
    // spin_no counts from 1, so slot 1 is wheel[0]. Both bounds are asserted first because the
    // next lines index the wheel with it.
    ASSERT_GE(slot, 1);
    ASSERT_LE(slot, static_cast<int>(wheel.size()));
    EXPECT_EQ(won["reward_type"], wheel[slot - 1].reward.type);
    EXPECT_EQ(won["reward_amount"], wheel[slot - 1].reward.amount);
    EXPECT_NE(player.Post("lobby/daily_spin", {{"spin_type", 1}}).value("code", 0), 0);

    EXPECT_EQ(player.Post("lobby/daily_spin", {{"spin_type", 3}}).value("code", -1), 0);
    EXPECT_NE(player.Post("lobby/daily_spin", {{"spin_type", 3}}).value("code", 0), 0);
    lobby = player.Post("lobby/game_info")["data"];
    EXPECT_EQ(lobby["is_user_free_spin"], 0);
    EXPECT_EQ(lobby["is_user_ad_spin"], 0);

    // Read after the free and video spins, since their prizes may have changed the balance.
    const int coins = player.Coins();
    auto paid = player.Post("lobby/daily_spin", {{"spin_type", 2}});
    ASSERT_EQ(paid.value("code", -1), 0);
    // The tier comes from the lobby answer taken just before this spin, and it picks the wheel
    // whose price and prizes apply.
    auto coinWheel = Tables().Wheel(2, lobby["user_spin_tier"]);
    const auto& prize = coinWheel[paid["data"]["reward_data"]["spin_no"].get<int>() - 1].reward;
    // Only a prize of type 2 is counted into the balance. With 1000 coins, a price of 200 and a
    // coin prize of 500 the player ends on 1300; with another prize, on 800.
    const int coinPrize = prize.type == 2 ? static_cast<int>(prize.amount) : 0;
    EXPECT_EQ(paid["data"]["user"]["coin"], coins - coinWheel.front().spinPrice + coinPrize);
    EXPECT_NE(player.Post("lobby/daily_spin", {{"spin_type", 4}}).value("code", 0), 0);
}

TEST_P(ShopAndSpinTest, BuyingPowerUpsNeedsTheCoins) {
    auto player = NewPlayer(*_server);
    const int coins = player.Coins();
    const auto* dear = Tables().ShopItem(6);
    ASSERT_NE(dear, nullptr);
    // The refusal below proves something only while a new guest can't afford this item.
    ASSERT_GT(dear->coinPrice, coins);
    auto before = player.User();
    EXPECT_NE(player.Post("shop/buy_item", {{"sid", 6}}).value("code", 0), 0);
    // Comparing the whole record shows that the refused purchase took no coins and gave no items.
    EXPECT_EQ(player.User(), before);
    EXPECT_NE(player.Post("shop/buy_item", {{"sid", 99}}).value("code", 0), 0);

    const auto* cheap = Tables().ShopItem(1);
    auto bought = player.Post("shop/buy_item", {{"sid", 1}});
    ASSERT_EQ(bought.value("code", -1), 0) << bought.dump();
    EXPECT_EQ(bought["data"]["user"]["coin"], coins - cheap->coinPrice);
    EXPECT_EQ(TotalItems(bought["data"]["user"]), TotalItems(before) + cheap->rewardAmount);
    // The listed rewards may be split over several entries, so their sum is compared with the
    // amount sold.
    int listed = 0;
    for (const auto& reward : bought["data"]["reward_list"]) listed += reward["reward_amount"].get<int>();
    EXPECT_EQ(listed, cheap->rewardAmount);
}

TEST_P(ShopAndSpinTest, AVideoIsRewardedOnceAndADayHasACap) {
    auto player = NewPlayer(*_server);
    const auto cap = Tables().OptionInt("AD_SHOP_COIN_DAILY", 0);
    const int coins = player.Coins();
    auto first = player.Post("shop/ad_reward", {{"type", 3}, {"video_id", "video-0"}});
    ASSERT_EQ(first.value("code", -1), 0) << first.dump();
    EXPECT_GT(first["data"]["user"]["coin"].get<int>(), coins);
    EXPECT_EQ(first["data"]["remain_ad_shop_coin"], cap - 1);
    EXPECT_NE(player.Post("shop/ad_reward", {{"type", 3}, {"video_id", "video-0"}}).value("code", 0), 0);

    // Starts at 1 because video-0 already used one of the day's rewards. With a cap of 5, videos 1
    // to 4 use up the rest.
    for (int i = 1; i < cap; ++i)
        EXPECT_EQ(player.Post("shop/ad_reward", {{"type", 3}, {"video_id", "video-" + std::to_string(i)}})
                      .value("code", -1),
                  0);
    auto capped = player.User();
    // A new video id, so the refusal comes from the cap and not from a repeated video.
    EXPECT_NE(player.Post("shop/ad_reward", {{"type", 3}, {"video_id", "video-last"}}).value("code", 0), 0);
    EXPECT_EQ(player.User(), capped);
    auto lobby = player.Post("lobby/game_info")["data"];
    EXPECT_EQ(lobby["remain_ad_shop_coin"], 0);
    // Equal to the cap, so neither the repeated video nor the one over the cap was counted.
    EXPECT_EQ(lobby["count_user_total_ad"], cap);
    // The power-up gift has its own allowance.
    EXPECT_EQ(player.Post("shop/ad_reward", {{"type", 4}}).value("code", -1), 0);
    EXPECT_NE(player.Post("shop/ad_reward", {{"type", 2}}).value("code", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ShopAndSpinTest, testing::ValuesIn(testing_server::Backends()),
                         testing_server::BackendName);
