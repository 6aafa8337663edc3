// The shop's rows and offers against the real server: power-up bundles bought with coins, the
// free gifts for a video, the pack chosen for a pack tier, and the counters raised while open.
#include "tests/client/store/ShopFixture.h"

namespace shop_test {
namespace {

class Shop : public ShopFixture {};

TEST_F(Shop, ABundleCostingMoreThanTheCoinsShownSendsNothingAndOffersCoins) {
    const Account before = Stored();
    auto& shop = OpenShop(ShopToggleState::PowerUp);
    auto& row = Row(shop, 4);  // 3200 coins; a new player holds 1000
    // Guards the premise: if the table or the starting coins changed so that the bundle became
    // affordable, the test would stop here instead of failing further down for an unclear reason.
    ASSERT_GT(row.productData.price, static_cast<float>(before.coin));
    row.OnPressBuyByCoin();
    // Waits out any request the press may have started; comparing the accounts sooner could miss a
    // purchase still on its way.
    Settle();
    EXPECT_EQ(Stored(), before);
    ASSERT_EQ(Top(), PopupType::PopupCommonMessage);
    PopupManager::Instance().GetCurrentPopup()->OnPopupClose();
    // Fetched from the manager again and not taken from the earlier reference, because the point
    // is which popup is on top once the message closes.
    auto* again = dynamic_cast<PopupIAPShop*>(PopupManager::Instance().GetCurrentPopup());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->currentToggleState, ShopToggleState::Coin);
    EXPECT_EQ(PopupIAPShop::shopHowToOpen, ShopHowToOpen::Buy_PowerUP);
}

TEST_F(Shop, ABundleTheCoinsCoverIsBoughtAndShownAsTheServerHasIt) {
    const Account before = Stored();
    auto& shop = OpenShop(ShopToggleState::PowerUp);
    Row(shop, 1).OnPressBuyByCoin();  // 5 power-ups for 500
    ASSERT_TRUE(Pump([&] { return Reward() != nullptr; }));
    EXPECT_EQ(Reward()->currentRewardPopupType, RewardPopupType::PurchaseSuccess);
    // Read after the reward popup is up, when the purchase has been answered. The server's figures
    // are checked against the price first, then the client's against the server's.
    const Account after = Stored();
    EXPECT_EQ(after.coin, before.coin - 500);
    EXPECT_EQ(after.items, before.items + 5);
    EXPECT_EQ(Shown(), after);
}

TEST_F(Shop, AVideoGiftWatchedToTheEndIsCreditedAndCountsDown) {
    const Account before = Stored();
    const int videosLeft = player->gameInfo.remain_ad_shop_coin;
    ASSERT_GT(videosLeft, 0);
    auto& shop = OpenShop(ShopToggleState::Coin);
    Row(shop, 0).OnPressBuyAds();
    // Runs just past the rewarded length, so that closing the ad counts as having watched it; the
    // test below closes after one second and gets nothing.
    engine->StepSeconds(HouseAdView::rewardedSeconds + 0.1);
    auto* ad = engine->Find("HouseAdCanvas");
    ASSERT_NE(ad, nullptr);
    ad->GetComponent<HouseAdView>()->Close();
    ASSERT_TRUE(Pump([&] { return Reward() != nullptr; }));
    EXPECT_EQ(Reward()->currentRewardPopupType, RewardPopupType::Reward);
    // Checks for a rise and not an amount, so the size of the gift can change in the tables
    // without touching this test.
    EXPECT_GT(Stored().coin, before.coin);
    EXPECT_EQ(Shown(), Stored());
    EXPECT_EQ(player->gameInfo.remain_ad_shop_coin, videosLeft - 1);
}

TEST_F(Shop, AVideoGiftClosedEarlyOrWithoutAnAdSendsNothing) {
    const Account before = Stored();
    auto& shop = OpenShop(ShopToggleState::PowerUp);
    Row(shop, 0).OnPressBuyAds();
    engine->StepSeconds(1);
    engine->Find("HouseAdCanvas")->GetComponent<HouseAdView>()->Close();  // before its end
    // Failing is switched on before the new request, so that this request is the one left without
    // an ad and the next press finds none to show.
    ads->SetFailFills(true);
    ads->RequestRewardedVideo("");
    Row(shop, 0).OnPressBuyAds();
    engine->StepFrames(2);
    EXPECT_EQ(engine->Find("HouseAdCanvas"), nullptr);
    Settle();
    EXPECT_EQ(Stored(), before);
    // The shop itself is still on top: neither a reward nor a message has opened over it.
    EXPECT_EQ(Top(), PopupType::PopupIAPShop);
}

TEST_F(Shop, TheVideoRowGreysOutWhenNoVideosRemain) {
    // Set before the shop opens, so the row is drawn from it. The server is not told, so the
    // refusal tested here is the client's own.
    player->gameInfo.remain_ad_shop_item = 0;
    auto& shop = OpenShop(ShopToggleState::PowerUp);
    auto& row = Row(shop, 0);
    EXPECT_FALSE(row.CheckIfAdButtonEnabled());
    EXPECT_EQ(row.adButtonImage->GetColor(), (engine::Color{128, 128, 128, 255}));
    EXPECT_TRUE(row.freeObj->ActiveSelf());
    // Pressed in spite of the grey look, to show that the handler refuses as well and not just the
    // picture.
    row.OnPressBuyAds();
    engine->StepFrames(2);
    EXPECT_EQ(engine->Find("HouseAdCanvas"), nullptr);
}

// The pack shown for a pack tier; tiers past the table's last pack show the last one.
struct PackCase {
    int tier;
    // Makes a difference at tier 0 in these cases: row 2 from the lobby, row 1 otherwise. At tier
    // 3 both ways give row 5.
    bool fromLobby;
    // The expected row. From tier 3 up the cases follow tier + 2, held at 7: 3 gives 5, 5 gives 7,
    // and 6 and 40 stay at 7.
    int sid;
};

class PackForTier : public ShopFixture, public testing::WithParamInterface<PackCase> {};

TEST_P(PackForTier, ShowsTheRowOfTheTier) {
    const auto& c = GetParam();
    // Must come before SetPopup, which picks the row from the tier.
    player->userData.user_tier = c.tier;
    auto* pack = dynamic_cast<PopupStarterPack*>(PopupManager::Instance().Open(PopupType::PopupStarterPack));
    ASSERT_NE(pack, nullptr);
    pack->SetPopup(c.fromLobby);
    ASSERT_TRUE(pack->data);
    EXPECT_EQ(pack->data->sid, c.sid);
    // Compared with the fetched table and not a written number, so a change of the reward does not
    // break the test.
    EXPECT_EQ(pack->coinCountText->text, std::to_string(PackRow(c.sid).reward_amount_1));
    EXPECT_EQ(pack->packageNameText->text, c.sid == 1 ? "STARTER PACK" : "POWER PACK");
}

INSTANTIATE_TEST_SUITE_P(Packs, PackForTier,
                         testing::Values(PackCase{0, true, 2}, PackCase{0, false, 1}, PackCase{3, true, 5},
                                         PackCase{3, false, 5}, PackCase{5, true, 7}, PackCase{6, true, 7},
                                         PackCase{40, false, 7}));

// The shop's banner follows the player's pack tier.
struct BannerCase {
    int tier;
    const char* title;
    int icon;  // -1: none
};

class Banner : public ShopFixture, public testing::WithParamInterface<BannerCase> {};

TEST_P(Banner, FollowsTheTier) {
    const auto& c = GetParam();
    player->userData.user_tier = c.tier;
    auto& shop = OpenShop(ShopToggleState::Coin);
    EXPECT_EQ(shop.packageNameText->text, c.title);
    // Checks the three icons both ways: the expected one is on and the others are off. With -1 no
    // index matches, so all three must be off.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shop.packageIcons[i]->ActiveSelf(), i == c.icon) << "icon " << i;
}

INSTANTIATE_TEST_SUITE_P(Tiers, Banner,
                         testing::Values(BannerCase{0, "STARTER PACK", 2}, BannerCase{1, "POWER PACK", 0},
                                         BannerCase{3, "POWER PACK", 1}, BannerCase{6, "POWER PACK", -1}));

TEST_F(Shop, TheRowsCarryTheirBadgesPricesAndButtons) {
    auto& coins = OpenShop(ShopToggleState::Coin);
    EXPECT_TRUE(Row(coins, 0).adButton->ActiveSelf());
    EXPECT_EQ(Row(coins, 0).countText->text, "3");
    EXPECT_TRUE(Row(coins, 1).mostObj->ActiveSelf());
    EXPECT_TRUE(Row(coins, 1).iapButton->ActiveSelf());
    EXPECT_EQ(Row(coins, 1).iapPriceButtonText->text, "$0.99");
    EXPECT_TRUE(Row(coins, 4).bestObj->ActiveSelf());
    EXPECT_FALSE(Row(coins, 2).mostObj->ActiveSelf() || Row(coins, 2).bestObj->ActiveSelf());
    // Switches the same shop object to the other tab, so despite its name the variable now shows
    // power-ups. The rows are fetched again after the switch.
    coins.ChangeTogglePowerUp(true);
    EXPECT_TRUE(Row(coins, 1).coinButton->ActiveSelf());
    EXPECT_EQ(Row(coins, 1).coinPriceButtonText->text, "500");
    EXPECT_TRUE(coins.inventoryPanel->ActiveSelf());
    EXPECT_FALSE(coins.packagePanel->ActiveSelf());
}

TEST_F(Shop, TheCountersAreRaisedWhileItIsOpenAndLoweredAfter) {
    int raised = 0, lowered = 0;
    // The hooks are replaced before the shop opens, so the raise made by opening it is counted.
    PopupManager::Instance().raiseCurrencyLayer = [&] { ++raised; };
    PopupManager::Instance().sceneCurrencyLayer = [&] { ++lowered; };
    auto& shop = OpenShop(ShopToggleState::Coin);
    EXPECT_EQ(raised, 1);
    // Opening may itself call the lowering hook, so the count is taken here and closing is
    // measured as one more than that.
    const int loweredOnOpen = lowered;
    shop.OnPopupClose();
    EXPECT_EQ(lowered, loweredOnOpen + 1);
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace shop_test
