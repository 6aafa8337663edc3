#pragma once
#include <vector>

#include "client/lobby/PuzzleBoardUI.h"
#include "client/lobby/PuzzleList.h"
#include "client/result/RewardItemIcon.h"
#include "client/ui/Popup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "protocol/MatchRecords.h"

class PuzzleCollectionScroll final : public DynamicScroll<SpecPuzzle> {};

// Every puzzle in a grid with how many are complete; a tap opens one's detail, locked or not.
class PopupPuzzleCollection final : public Popup {
public:
    engine::Text* textPuzzleComplete = nullptr;
    PuzzleCollectionScroll* scroll = nullptr;

    void OnPopupShow() override;

protected:
    // The list is placed once the popup has its size, a frame after it is shown.
    void Update() override;

private:
    bool _placeList = false;
};

// One puzzle: its picture and board, texts, the four rewards and the claim, which is enabled
// only for a complete puzzle not yet claimed and stays disabled from the press until the
// server's answer, so a second press sends nothing.
class PopupPuzzle final : public Popup {
public:
    PuzzleBoardUI* puzzleBoardUI = nullptr;
    engine::Text* puzzleTitleText = nullptr;
    engine::Text* puzzleSubTitleText = nullptr;
    PuzzleCountText* puzzleCountText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* difficultyText = nullptr;
    std::vector<RewardItemIcon*> rewardIconList;
    engine::Button* claimButton = nullptr;
    SpecPuzzle specPuzzle;

    void SetPopup(const SpecPuzzle& puzzle);
    void OnClickClaim();
    void RefreshClaimButton();
    bool Claiming() const { return _claiming; }
    bool Claimable() const;

private:
    void ClaimAnswered(const ResPacketGamePuzzleClaim& res);
    bool _claiming = false;
};

class PopupList;

// The puzzle popups' templates, registered once at start-up.
struct PuzzlePopups {
    static void Register(PopupList& list);
    static engine::Template Collection();
    static engine::Template Detail();
};
