/*
 * Plays the player's move from the ranking saved in prevRankInfo to the current one, then closes
 * itself. The opening animation comes first, the rank move after it.
 */
#include "client/result/PopupChangeRank.h"

#include "client/data/PlayerDataManager.h"
#include "client/ui/PopupManager.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"

std::optional<PacketRankInfo> PopupChangeRank::prevRankInfo;

PopupChangeRank* PopupChangeRank::OpenIfSaved(std::function<void()> closeEvent) {
    if (!prevRankInfo) {
        // With nothing to compare, the close event runs at once, so whatever the caller chained to
        // it still goes on.
        if (closeEvent) closeEvent();
        return nullptr;
    }
    return dynamic_cast<PopupChangeRank*>(
        PopupManager::Instance().Open(PopupType::PopupChangeRank, std::move(closeEvent)));
}

void PopupChangeRank::OnPopupOpenAnimationStart() {
    Popup::OnPopupOpenAnimationStart();
    isPlayingOpenAnimation = true;
    ShowRank();
    rankScroll->scrollEnabled = false;
}

void PopupChangeRank::OnPopupOpenAnimationComplete() {
    Popup::OnPopupOpenAnimationComplete();
    rankScroll->scrollEnabled = true;
    StartRoutine(MoveRankScroll());
}

void PopupChangeRank::ShowRank() {
    auto& player = PlayerDataManager::Instance();
    // The empty fallback covers a popup opened without going through OpenIfSaved.
    _rankMove.Show(*rankScroll, *animationScrollItem, prevRankInfo.value_or(PacketRankInfo{}),
                   player.gameInfo.rank_info, player.userData.nickname);
}

engine::Routine PopupChangeRank::MoveRankScroll() {
    // Waits for the whole move to end; the 0.3-second scaling then runs inside the one-second
    // pause before closing.
    co_await engine::WaitRoutine{StartRoutine(_rankMove.Play(*rankScroll, *animationScrollItem))};
    engine::Tweens::Scale(animationScrollItem->GetGameObject(), 1.0f, 0.3f);
    co_await engine::WaitSeconds{1};
    OnPopupClose();
}
