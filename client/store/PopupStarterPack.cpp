/*
 * Fills the pack popup from the player's tier and sells the pack it shows. SetPopup turns the tier
 * into a table row through PackSid and keeps a copy in data, which the banner and the buy button
 * both work from; it must run after opening, as OnPressBuy does nothing while data is empty. The
 * purchase itself goes through IAPManager, whose success callback logs the sale and closes the
 * popups.
 */
#include "client/store/PopupStarterPack.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "client/analytics/AppEventManager.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/store/IAPManager.h"
#include "client/store/PopupIAPShop.h"
#include "client/store/PriceText.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UISpriteManager.h"

namespace {

constexpr int starterPackSid = 1, firstPowerPackSid = 2;

}  // namespace

int PopupStarterPack::PackSid(int tier, bool isOnlyPowerPack) {
    // Tier 3 asks for sid 5. Tier 0 asks for sid 2 when only power packs are wanted, otherwise sid
    // 1.
    int sid = tier >= 1 ? tier + 2 : (isOnlyPowerPack ? firstPowerPackSid : starterPackSid);
    int last = 0;
    for (const auto& row : SpecDataManager::Instance().data.specStarterPack) last = std::max(last, row.sid);
    // With a last sid of 6, tier 5 asks for 7 and gets 6. An empty table leaves last at 0 and the
    // sid as it was; SetPopup then finds no row.
    if (last > 0 && sid > last) sid = last;
    return sid;
}

void PopupStarterPack::SetPopup(bool isOnlyPowerPack) {
    const int tier = PlayerDataManager::Instance().userData.user_tier;
    const int sid = PackSid(tier, isOnlyPowerPack);
    const auto* row = SpecDataManager::Instance().GetSpecStarterPack(sid);
    if (!row) {
        spdlog::warn("pack popup: the pack tables hold no pack {} (tier {})", sid, tier);
        // Clears the pack of an earlier call, so the buy button cannot sell something other than
        // what was asked for.
        data.reset();
        return;
    }
    data = *row;
    priceText->text = "$" + PriceText(row->price);
    // The first reward is shown as the coin count, apart from the icons; the icons take rewards 2
    // to 8, so icon 0 shows reward 2.
    coinCountText->text = std::to_string(row->reward_amount_1);
    const PacketCommonReward rewards[] = {
        {row->reward_type_2, row->reward_index_2, row->reward_amount_2},
        {row->reward_type_3, row->reward_index_3, row->reward_amount_3},
        {row->reward_type_4, row->reward_index_4, row->reward_amount_4},
        {row->reward_type_5, row->reward_index_5, row->reward_amount_5},
        {row->reward_type_6, row->reward_index_6, row->reward_amount_6},
        {row->reward_type_7, row->reward_index_7, row->reward_amount_7},
        {row->reward_type_8, row->reward_index_8, row->reward_amount_8},
    };
    for (std::size_t k = 0; k < rewardIconList.size(); ++k) {
        // A pack with fewer rewards leaves its empty slots out.
        const bool shown = k < std::size(rewards) && rewards[k].reward_type > 0 && rewards[k].reward_amount > 0;
        rewardIconList[k]->GetGameObject().SetActive(shown);
        if (shown)
            rewardIconList[k]->SetData(rewards[k].reward_index, rewards[k].reward_type, rewards[k].reward_amount);
    }
    RefreshPackageBanner();
}

void PopupStarterPack::RefreshPackageBanner() {
    // Decided by the row shown, not by the tier, because tier 0 can show either sid 1 or sid 2.
    const bool starter = data && data->sid == starterPackSid;
    packageNameText->text = starter ? "STARTER PACK" : "POWER PACK";
    if (auto* sprites = UISpriteManager::Registered())
        packageBgImage->sprite = starter ? sprites->packageBanner1 : sprites->packageBanner2;
}

void PopupStarterPack::OnPressBuy() {
    auto* iap = IAPManager::Registered();
    if (!data || !iap) return;
    // The product id and the pack are taken from data now; the callback holds its own copy of the
    // pack and never touches this popup, which may be closed or refilled by the time the store
    // answers.
    iap->BuyProduct(
        data->product_id,
        [pack = *data](const platform::StorePurchase& purchase) {
            spdlog::info("{} : Purchease Success", purchase.productId);
            if (auto* events = AppEventManager::Installed())
                events->SendAppEventCoinPurchase(pack, PopupIAPShop::shopHowToOpen);
            auto* popups = PopupManager::Registered();
            if (!popups) return;
            // The pack popup, then the shop under it when it was opened from there.
            if (popups->GetCurrentPopupType() == PopupType::PopupStarterPack) popups->Close();
            // The current type is read again, since closing the pack popup changes which one is on
            // top. IAPManager runs this callback before it reports the purchase, so these popups
            // are closed before the reward popup opens.
            if (popups->GetCurrentPopupType() == PopupType::PopupIAPShop) popups->Close();
        },
        [](platform::StoreFailure) { spdlog::info("IAP Purchease Fail"); });
}
