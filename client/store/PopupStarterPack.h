#pragma once
#include <optional>
#include <vector>

#include "client/result/RewardItemIcon.h"
#include "client/ui/Popup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "protocol/SpecData.h"

// The pack offer: the starter pack, or the power pack of the player's pack tier.
class PopupStarterPack final : public Popup {
public:
    std::vector<RewardItemIcon*> rewardIconList;  // seven
    engine::Text* coinCountText = nullptr;
    engine::Text* packageNameText = nullptr;
    engine::Image* packageBgImage = nullptr;
    engine::Text* priceText = nullptr;
    std::optional<SpecStarterPack> data;

    // The row for a pack tier: tier t >= 1 is sid t + 2, tier 0 the first power pack (sid 2) for
    // the lobby's openers or the starter pack (sid 1) for the shop's banner. A tier past the
    // table's last pack shows the last one.
    static int PackSid(int tier, bool isOnlyPowerPack);
    void SetPopup(bool isOnlyPowerPack);
    void RefreshPackageBanner();
    void OnPressBuy();
    void OnClickNoThanks() { OnPopupClose(); }
};
