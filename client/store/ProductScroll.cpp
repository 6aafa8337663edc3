/*
 * Fills the shop list for a tab and handles the three ways a row is bought. Each row keeps a copy
 * of its product, from which Refresh draws it and the press handlers act. Money purchases go to
 * IAPManager, while coin and video purchases go to the server from here: the answer updates the
 * player data, then opens the reward popup. Rows are recycled as the list scrolls, so callbacks
 * carry copied values or a handle rather than the row itself.
 */
#include "client/store/ProductScroll.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "client/analytics/AppEventManager.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/net/NetRequestsLobby.h"
#include "client/result/RewardPopups.h"
#include "client/store/AdMobManager.h"
#include "client/store/IAPManager.h"
#include "client/store/PopupIAPShop.h"
#include "client/store/PriceText.h"
#include "client/ui/PopupCommonMessage.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UIManager.h"
#include "client/ui/UISpriteManager.h"
#include "protocol/WireNumbers.h"

namespace {

constexpr int mostBadgeProduct = 0, bestBadgeProduct = 3;
constexpr float pictureBox = 120;
const engine::Color enabledTint{255, 255, 255, 255}, disabledTint{128, 128, 128, 255};

// Does nothing unless the shop is the popup on top, so a purchase that completes after the shop
// was closed or covered leaves the banner alone.
void RefreshShopBanner() {
    auto* popups = PopupManager::Registered();
    if (auto* shop = popups ? dynamic_cast<PopupIAPShop*>(popups->GetCurrentPopup()) : nullptr)
        shop->RefreshPackageBanner();
}

void HideLoading() {
    if (auto* ui = UIManager::Registered()) ui->HideLoading();
}

AppEventManager* Events() { return AppEventManager::Installed(); }

}  // namespace

void ProductScroll::InitScroll(ShopToggleState toggleState) {
    const auto& spec = SpecDataManager::Instance();
    SetScroll(toggleState == ShopToggleState::PowerUp ? spec.GetProductDataForShopItem()
                                                      : spec.GetProductDataForShopCoin(),
              itemTemplate);
    // Goes back to the first row, as a position kept from the other tab would mean nothing in the
    // new list.
    MoveScrollByIndex(0, false, 0.5f, MoveScrollIndexType::Center);
}

void ProductScrollItem::SetData(const ProductData& newData, int newIndex, DynamicScroll<ProductData>* scroll) {
    // The base call comes first because Refresh picks the step picture by index, which belongs to
    // the base class.
    DynamicScrollItem<ProductData>::SetData(newData, newIndex, scroll);
    productData = newData;
    Refresh();
}

void ProductScrollItem::Refresh() {
    const ProductData& row = productData;
    countText->text = std::to_string(row.amount);
    // Without the sprite manager the pictures stay as they were; texts and buttons are still
    // updated below.
    if (auto* sprites = UISpriteManager::Registered()) {
        productImage->sprite = row.spriteType == ProductSpriteType::Coin ? sprites->GetStepCoinSprite(index)
                                                                         : sprites->GetStepPowerUpSprite(index);
        // The picture at its own size, within the row's picture box.
        adIconImage->sprite = row.spriteType == ProductSpriteType::Coin ? sprites->coinAd : sprites->powerUpAd;
        productImage->SetNativeSize();
        auto& t = productImage->GetTransform();
        engine::Vec2 size = t.SizeDelta();
        // The smallest of the three factors keeps the proportions and never enlarges. A 240 by 120
        // picture gives 1, 0.5 and 1, so it is drawn at 120 by 60. The inner max keeps a picture
        // of zero size from dividing by zero.
        const float fit = std::min({1.0f, pictureBox / std::max(size.x, 1.0f), pictureBox / std::max(size.y, 1.0f)});
        t.SetSizeDelta({size.x * fit, size.y * fit});
    }
    // The three buttons lie on the same spot, and a recycled row may have shown another one
    // before, so each is set explicitly on every refresh.
    iapButton->SetActive(row.purcheaseType == PurcheaseType::IAP);
    coinButton->SetActive(row.purcheaseType == PurcheaseType::Coin);
    adButton->SetActive(row.purcheaseType == PurcheaseType::Ads);
    // Grey means no videos are left for this tab. The same check guards OnPressBuyAds, so look and
    // behaviour agree.
    if (row.purcheaseType == PurcheaseType::Ads) {
        const engine::Color tint = CheckIfAdButtonEnabled() ? enabledTint : disabledTint;
        adButtonImage->SetColor(tint);
        adIconImage->SetColor(tint);
    }
    // Both price texts are written whatever the purchase type, since only the active button's text
    // can be seen.
    iapPriceButtonText->text = "$" + PriceText(row.price);
    coinPriceButtonText->text = std::to_string(static_cast<int>(row.price));
    mostObj->SetActive(row.storeProduct == mostBadgeProduct);
    bestObj->SetActive(row.storeProduct != mostBadgeProduct && row.storeProduct == bestBadgeProduct);
    freeObj->SetActive(row.purcheaseType == PurcheaseType::Ads);
}

// Coins and power-ups have separate video allowances, so using up one leaves the other tab's
// button active.
bool ProductScrollItem::CheckIfAdButtonEnabled() const {
    const auto& info = PlayerDataManager::Instance().gameInfo;
    return productData.spriteType == ProductSpriteType::Coin ? info.remain_ad_shop_coin > 0
                                                             : info.remain_ad_shop_item > 0;
}

void ProductScrollItem::OnPressBuy() {
    // Rows sold for coins or videos have no store product to look up, so they stop here before the
    // cast.
    if (productData.purcheaseType != PurcheaseType::IAP || productData.storeProduct == ProductData::noStoreProduct)
        return;
    auto* iap = IAPManager::Registered();
    if (!iap) return;
    iap->BuyProduct(
        static_cast<StoreProductType>(productData.storeProduct),
        [sid = productData.sid](const platform::StorePurchase& purchase) {
            RefreshShopBanner();
            spdlog::info("{} : Purchease Success", purchase.productId);
            // The row is looked up by the copied sid, because the list row may show another
            // product by now. If the table no longer holds it, only the analytics event is
            // dropped.
            const auto* row = SpecDataManager::Instance().GetSpecShopCoin(sid);
            if (auto* events = Events(); events && row)
                events->SendAppEventCoinPurchase(*row, PopupIAPShop::shopHowToOpen);
        },
        [](platform::StoreFailure) { spdlog::info("IAP Purchease Fail"); });
}

void ProductScrollItem::OnPressBuyByCoin() {
    auto& player = PlayerDataManager::Instance();
    // A balance equal to the price is enough: 300 coins buy an item for 300, while 299 bring up
    // the message. This check only spares a request; the server's answer decides below.
    if (productData.price > static_cast<float>(player.userData.Coin())) {
        auto* popups = PopupManager::Registered();
        auto* message = popups ? dynamic_cast<PopupCommonMessage*>(
                                     popups->Open(PopupType::PopupCommonMessage,
                                                  [] {
                                                      auto* shop = dynamic_cast<PopupIAPShop*>(
                                                          PopupManager::Instance().Open(PopupType::PopupIAPShop));
                                                      if (!shop) return;
                                                      PopupIAPShop::shopHowToOpen = ShopHowToOpen::Buy_PowerUP;
                                                      // Opens on the coin tab, where the missing coins can
                                                      // be bought, and the opening reason set just before
                                                      // goes into the analytics event of such a purchase.
                                                      shop->ChangeToggleCoin(true);
                                                  }))
                               : nullptr;
        if (message) message->SetPopup("Not enough coin", "You've not enough coin");
        return;
    }
    if (auto* ui = UIManager::Registered()) ui->ShowLoading();
    // Only the sid is captured, so the answer is handled in full even if the row has been recycled
    // or destroyed.
    NetRequestBuyItem::Request(productData.sid, [sid = productData.sid](const ResPacketBuyItem& res) {
        HideLoading();
        if (NetRequestBuyItem::Refused(res)) return;
        const auto* row = SpecDataManager::Instance().GetSpecShopItem(sid);
        // The new balance is stored before the reward popup opens. A refused purchase returns
        // above and leaves the player data untouched.
        PlayerDataManager::Instance().SetDataByPacketUserDataInfo(res.data.user);
        auto* events = Events();
        if (events) events->SendAppEventRewards(res.data.reward_list, ItemEarnedBy::Purchased_with_Coins);
        OpenRewardList(res.data.reward_list, RewardPopupType::PurchaseSuccess);
        if (events && row)
            events->SendAppEventCoinConsumed(row->coin_price, CoinConsumedBy::PowerUpItem, row->reward_amount);
    });
}

void ProductScrollItem::OnPressBuyAds() {
    if (!CheckIfAdButtonEnabled()) return;
    auto* ads = AdMobManager::Registered();
    if (!ads) return;
    const int place = productData.spriteType == ProductSpriteType::Coin ? protocol::VideoPlace::CoinShop
                                                                        : protocol::VideoPlace::PowerUpShop;
    // The row may be gone by the time the video and the request are done; the handle then gives
    // null and only the redraw is skipped.
    engine::Handle<ProductScrollItem> self(this);
    const auto watchedAt = productData.spriteType == ProductSpriteType::Coin ? AdWatchingAccessedBy::Coin_Shop
                                                                             : AdWatchingAccessedBy::Item_Shop;
    ads->ShowRewardAd([self, place, watchedAt] {
        // Recorded once the video has been watched, whether or not the server then grants the
        // reward.
        if (auto* events = Events()) events->SendAppEventAdWatchingCompleted(watchedAt);
        if (auto* ui = UIManager::Registered()) ui->ShowLoading();
        NetRequestAdReward::Request(place, [self](const ResPacketAdReward& res) {
            HideLoading();
            if (NetRequestAdReward::Refused(res)) return;
            auto& player = PlayerDataManager::Instance();
            player.SetDataByPacketUserDataInfo(res.data.user);
            // Both allowances are taken from the server rather than counted down here, and before
            // the row redraws, as its tint depends on them.
            player.gameInfo.remain_ad_shop_coin = res.data.remain_ad_shop_coin;
            player.gameInfo.remain_ad_shop_item = res.data.remain_ad_shop_item;
            OpenRewardList(res.data.reward_list, RewardPopupType::Reward);
            // The row may have been recycled for another product meanwhile; it redraws its own.
            if (auto* row = self.Get()) row->Refresh();
        });
    });
}
