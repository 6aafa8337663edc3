#pragma once
#include <functional>
#include <optional>

#include "client/result/RankMove.h"
#include "client/result/RankScroll.h"
#include "client/ui/Popup.h"
#include "engine/Routine.h"
#include "protocol/PacketRankInfo.h"

// After a prize of rank score: the player's row moves from the board saved before the prize
// to the board the player data holds now, then the popup closes itself.
class PopupChangeRank final : public Popup {
public:
    RankScroll* rankScroll = nullptr;
    RankScrollItem* animationScrollItem = nullptr;
    // The board before the change, saved by whoever is about to take a new one; kept for the
    // whole run.
    static std::optional<PacketRankInfo> prevRankInfo;

    // Opens the popup when a before-board was saved; otherwise runs `closeEvent` at once, so
    // the follow-ups still come, and answers null.
    static PopupChangeRank* OpenIfSaved(std::function<void()> closeEvent);

    void OnPopupOpenAnimationStart() override;
    void OnPopupOpenAnimationComplete() override;
    void ShowRank();
    engine::Routine MoveRankScroll();

private:
    RankMove _rankMove;
};
