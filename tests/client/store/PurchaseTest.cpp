// Store purchases from the shop to the server's credit: each purchase credited once, also when
// its report is lost and the game restarts, and each with its own kind and callbacks when
// purchases run side by side.
#include "tests/client/store/ShopFixture.h"

namespace shop_test {
namespace {

using Mode = platform::SandboxStore::Mode;

class Purchase : public ShopFixture {};

TEST_F(Purchase, ACoinPackageIsCreditedOnceAndShownAsTheServerHasIt) {
    const Account before = Stored();
    auto& shop = OpenShop(ShopToggleState::Coin);
    Row(shop, 1).OnPressBuy();  // the first package, after the free row
    ASSERT_TRUE(Confirm(true));
    ASSERT_TRUE(Pump([&] { return Reward() != nullptr; }));
    EXPECT_EQ(Reward()->currentRewardPopupType, RewardPopupType::PurchaseSuccess);
    const Account after = Stored();
    EXPECT_EQ(after.coin, before.coin + CoinRow(1).coin);
    EXPECT_EQ(Shown(), after);
    EXPECT_TRUE(store->Unfinished().empty());  // finished only now that the server has it
    // Another sign-in reports nothing again.
    SignIn();
    Settle();
    EXPECT_EQ(Stored(), after);
    EXPECT_EQ(lost, 0);
}

TEST_F(Purchase, APackBoughtFromTheShopsBannerClosesBothAndGivesItsContents) {
    const Account before = Stored();
    auto& shop = OpenShop(ShopToggleState::Coin);
    shop.OnClickStarterPack();
    engine->StepSeconds(0.5);
    auto* pack = dynamic_cast<PopupStarterPack*>(PopupManager::Instance().GetCurrentPopup());
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->data->sid, 1);  // a new player is offered the starter pack from the shop
    pack->OnPressBuy();
    ASSERT_TRUE(Confirm(true));
    EXPECT_EQ(PopupManager::Instance().OpenCount(), 0);  // the pack popup and the shop under it
    ASSERT_TRUE(Pump([&] { return Reward() != nullptr; }));
    const Account after = Stored();
    EXPECT_EQ(after.coin, before.coin + PackRow(1).reward_amount_1);
    EXPECT_GT(after.items, before.items);
    EXPECT_EQ(Shown(), after);
    EXPECT_EQ(lost, 0);
}

TEST_F(Purchase, ACancelledPurchaseChangesNothing) {
    const Account before = Stored();
    int failed = 0;
    std::optional<platform::StoreFailure> reason;
    ASSERT_TRUE(IAPManager::Instance().BuyProduct(
        StoreProductType::Coin99, [](const auto&) { FAIL(); },
        [&](platform::StoreFailure why) { ++failed, reason = why; }));
    ASSERT_TRUE(Confirm(false));
    Settle();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(reason, platform::StoreFailure::Cancelled);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Shown(), before);
    EXPECT_TRUE(store->Unfinished().empty());
    EXPECT_EQ(Top(), PopupType::PopupNone);
}

TEST_F(Purchase, WithoutTheServersKeyNothingIsSoldAndThePlayerIsTold) {
    receiptKey.reset();
    const Account before = Stored();
    ASSERT_TRUE(IAPManager::Instance().BuyProduct(StoreProductType::Coin59, {}, {}));
    ASSERT_TRUE(Confirm(true));
    Settle();
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(store->Unfinished().empty());
    EXPECT_EQ(Top(), PopupType::PopupCommonMessage);
}

TEST_F(Purchase, AReportLostInTransportIsMadeAgainAfterTheNextSignInAndCreditedOnce) {
    const Account before = Stored();
    const std::string uid = player->userData.uid;
    server->Stop();
    ASSERT_TRUE(IAPManager::Instance().BuyProduct(StoreProductType::Coin199, {}, {}));
    ASSERT_TRUE(Confirm(true));
    Settle();
    EXPECT_GE(lost, 1);
    ASSERT_EQ(store->Unfinished().size(), 1u);  // paid, and kept until the server has it

    StartServer();  // the same database, a new process
    Restart();
    ASSERT_EQ(player->userData.uid, uid);
    ASSERT_TRUE(Pump([&] { return store->Unfinished().empty(); }));
    Settle();
    const Account after = Stored();
    EXPECT_EQ(after.coin, before.coin + CoinRow(3).coin);
    EXPECT_EQ(Shown(), after);

    Restart();  // nothing is left to report
    Settle();
    EXPECT_EQ(Stored(), after);
}

// Purchases under way side by side in a store that completes them only once approved: each
// completion reports its own product's kind (the server refuses a wrong one) and calls its own
// purchase's callbacks.
struct SideBySideCase {
    const char* name;
    std::vector<StoreProductType> started;
    std::vector<int> approved;  // indexes into `started`, in the order the store completes them
    bool redeliverFirst;        // the first is completed, then the game restarts before reporting it
};

class SideBySide : public ShopFixture, public testing::WithParamInterface<SideBySideCase> {};

TEST_P(SideBySide, EachPurchaseKeepsItsKindAndCallbacks) {
    const auto& c = GetParam();
    const Account before = Stored();
    store->SetMode(Mode::Deferred);
    std::vector<std::vector<std::string>> delivered(c.started.size());
    auto* iap = IAPManager::Registered();
    int expectedCoins = before.coin;
    for (std::size_t i = 0; i < c.started.size(); ++i) {
        const int index = static_cast<int>(c.started[i]);
        expectedCoins += index < storeCoinProductCount ? CoinRow(index + 1).coin
                                                       : PackRow(index - storeCoinProductCount + 1).reward_amount_1;
        ASSERT_TRUE(
            iap->BuyProduct(c.started[i],
                            [&delivered, i](const platform::StorePurchase& p) { delivered[i].push_back(p.productId); },
                            {}));
        ASSERT_TRUE(Confirm(true));
    }
    if (c.redeliverFirst) {
        server->Stop();
        ASSERT_TRUE(store->Approve(iap->GetProductByIndex(static_cast<int>(c.started[0]))));
        Settle();
        StartServer();
        // What was deferred and never approved dies with the run, unpaid.
        Restart();
        store->SetMode(Mode::Deferred);
        iap = &IAPManager::Instance();
        for (std::size_t i = 1; i < c.started.size(); ++i) {
            ASSERT_TRUE(iap->BuyProduct(c.started[i],
                                        [&delivered, i](const platform::StorePurchase& p) {
                                            delivered[i].push_back(p.productId);
                                        },
                                        {}));
            ASSERT_TRUE(Confirm(true));
        }
    }
    for (int k : c.approved) {
        if (c.redeliverFirst && k == 0) continue;
        ASSERT_TRUE(store->Approve(iap->GetProductByIndex(static_cast<int>(c.started[static_cast<std::size_t>(k)]))));
        Settle();  // each answer carries the whole player: the last one applied is the latest
    }
    ASSERT_TRUE(Pump([&] { return store->Unfinished().empty() && net->InFlight() == 0; }));
    Settle();
    for (std::size_t i = 0; i < c.started.size(); ++i) {
        const std::string id = iap->GetProductByIndex(static_cast<int>(c.started[i]));
        EXPECT_EQ(delivered[i], std::vector<std::string>{id}) << "purchase " << i;
    }
    EXPECT_EQ(Stored().coin, expectedCoins);
    EXPECT_EQ(Shown(), Stored());
}

INSTANTIATE_TEST_SUITE_P(Store, SideBySide,
                         testing::Values(SideBySideCase{"pack_completed_after_coins_started",
                                                        {StoreProductType::StarterPack, StoreProductType::Coin99},
                                                        {0, 1},
                                                        false},
                                         SideBySideCase{"coins_completed_after_pack_started",
                                                        {StoreProductType::Coin99, StoreProductType::PowerPack15},
                                                        {1, 0},
                                                        false},
                                         SideBySideCase{"pack_redelivered_after_coins_started",
                                                        {StoreProductType::PowerPack10, StoreProductType::Coin59},
                                                        {0, 1},
                                                        true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shop_test
