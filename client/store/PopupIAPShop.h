#pragma once
#include <array>

#include "client/store/ProductScroll.h"
#include "client/store/ShopStates.h"
#include "client/ui/Popup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// The shop: a coin tab (a free coin gift, the coin packages and the pack banner) and a power-up
// tab (a free power-up gift, the bundles bought with coins and the player's power-ups). The
// scene's coin and power-up counters are raised above it while it is open.
class PopupIAPShop final : public Popup {
public:
    static inline ShopHowToOpen shopHowToOpen = ShopHowToOpen::NULL_;

    ProductScroll* productScroll = nullptr;
    engine::GameObject* packagePanel = nullptr;
    engine::GameObject* inventoryPanel = nullptr;
    engine::Toggle* coinToggle = nullptr;
    engine::Toggle* powerUpToggle = nullptr;
    ShopToggleState currentToggleState = ShopToggleState::Coin;
    engine::Text* packageNameText = nullptr;
    engine::Image* packageBgImage = nullptr;
    std::array<engine::GameObject*, 3> packageIcons{};
    std::vector<engine::Text*> inventoryCounts;  // by item id - 1

    void ChangeToggleCoin(bool isOn);
    void ChangeTogglePowerUp(bool isOn);
    void ChangePanelToCoin(bool isOn);
    void ChangePannelToPowerUp(bool isOn);
    void OnClickStarterPack();
    void RefreshPackageBanner();
    void RefreshInventory();

    void OnPopupShow() override;
    void SetCurrencyLayer() override;
    void OnPopupOpenAnimationStart() override;
    void OnPopupOpenAnimationComplete() override;
    void OnPopupClose() override;

private:
    void SetListInteractable(bool on);
};
