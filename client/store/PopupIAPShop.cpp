/*
 * Runs the shop popup: two tabs that share one product list and swap the panel above it. The
 * toggle methods set both toggles silently and pass on to the panel methods, which record the tab,
 * show its panel and refill the list. The banner follows the player's pack tier, and the inventory
 * counts are read from the player data whenever their panel comes into view. The list takes no
 * touches between the start and the end of the opening animation.
 */
#include "client/store/PopupIAPShop.h"

#include <spdlog/spdlog.h>

#include "client/data/PlayerDataManager.h"
#include "client/store/PopupStarterPack.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UIManager.h"
#include "client/ui/UISpriteManager.h"
#include "engine/ui/CanvasGroup.h"

namespace {

void HideToolTip() {
    if (auto* ui = UIManager::Registered()) ui->HideToolTip();
}

// The pack picture shown for a pack tier: none beyond the sixth tier.
int PackageIconFor(int tier) {
    switch (tier) {
        case 1: return 0;
        case 2:
        case 3: return 1;
        case 0:
        case 4:
        case 5: return 2;
        // Minus one matches no index in RefreshPackageBanner, so every icon is switched off.
        default: return -1;
    }
}

}  // namespace

void PopupIAPShop::ChangeToggleCoin(bool isOn) {
    // Set without notifying, because the tabs' change handlers call this method and a notification
    // would bring them back here. With false only the toggles move: the panel method returns at
    // once.
    coinToggle->SetIsOnWithoutNotify(isOn);
    powerUpToggle->SetIsOnWithoutNotify(!isOn);
    ChangePanelToCoin(isOn);
}

void PopupIAPShop::ChangeTogglePowerUp(bool isOn) {
    powerUpToggle->SetIsOnWithoutNotify(isOn);
    coinToggle->SetIsOnWithoutNotify(!isOn);
    ChangePannelToPowerUp(isOn);
}

void PopupIAPShop::ChangePanelToCoin(bool isOn) {
    if (!isOn) return;
    currentToggleState = ShopToggleState::Coin;
    packagePanel->SetActive(true);
    inventoryPanel->SetActive(false);
    productScroll->InitScroll(ShopToggleState::Coin);
    HideToolTip();
}

void PopupIAPShop::ChangePannelToPowerUp(bool isOn) {
    if (!isOn) return;
    currentToggleState = ShopToggleState::PowerUp;
    packagePanel->SetActive(false);
    inventoryPanel->SetActive(true);
    // The counts may have changed while the panel was hidden, for instance through a purchase on
    // this tab's list.
    RefreshInventory();
    productScroll->InitScroll(ShopToggleState::PowerUp);
}

void PopupIAPShop::OnClickStarterPack() {
    auto* popups = PopupManager::Registered();
    // False asks for the starter pack at tier 0, which is what the banner advertises there.
    if (auto* pack = popups ? dynamic_cast<PopupStarterPack*>(popups->Open(PopupType::PopupStarterPack)) : nullptr)
        pack->SetPopup(false);
}

void PopupIAPShop::RefreshPackageBanner() {
    const int tier = PlayerDataManager::Instance().userData.user_tier;
    spdlog::debug(" >>>> {}", tier);
    auto* sprites = UISpriteManager::Registered();
    packageNameText->text = tier == 0 ? "STARTER PACK" : "POWER PACK";
    if (sprites) packageBgImage->sprite = tier == 0 ? sprites->packageBanner1 : sprites->packageBanner2;
    const int shown = PackageIconFor(tier);
    // At most one icon stays on. Tier 3 gives index 1, so only the second picture shows; tier 0
    // gives index 2, the third.
    for (int i = 0; i < static_cast<int>(packageIcons.size()); ++i) packageIcons[i]->SetActive(i == shown);
}

void PopupIAPShop::RefreshInventory() {
    const auto& player = PlayerDataManager::Instance();
    // Slot i shows item id i + 1, so the texts must be added in id order.
    for (std::size_t i = 0; i < inventoryCounts.size(); ++i)
        inventoryCounts[i]->text = std::to_string(player.GetItemCount(static_cast<int>(i) + 1));
}

void PopupIAPShop::OnPopupShow() {
    Popup::OnPopupShow();
    // Skipped on the coin tab, where the counts are hidden; switching to the power-up tab reads
    // them afresh.
    if (inventoryPanel->ActiveSelf()) RefreshInventory();
}

void PopupIAPShop::SetCurrencyLayer() {
    auto* popups = PopupManager::Registered();
    if (popups && popups->raiseCurrencyLayer) popups->raiseCurrencyLayer();
}

void PopupIAPShop::OnPopupOpenAnimationStart() {
    Popup::OnPopupOpenAnimationStart();
    // Undone only by OnPopupOpenAnimationComplete, so the two hooks have to run as a pair or the
    // list stays dead.
    SetListInteractable(false);
    RefreshPackageBanner();
}

void PopupIAPShop::OnPopupOpenAnimationComplete() {
    Popup::OnPopupOpenAnimationComplete();
    SetListInteractable(true);
}

void PopupIAPShop::OnPopupClose() {
    HideToolTip();
    Popup::OnPopupClose();
}

// Touches wait until the popup has grown, so a row is not bought by the tap that opened it.
void PopupIAPShop::SetListInteractable(bool on) {
    auto& list = productScroll->GetGameObject();
    auto* group = list.GetComponent<engine::CanvasGroup>();
    // Added on first use and found again afterwards, so repeated calls share one group.
    if (!group) group = &list.AddComponent<engine::CanvasGroup>();
    group->interactable = on;
    group->blocksRaycasts = on;
    productScroll->SetEnabled(on);
}
