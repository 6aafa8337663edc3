/*
 * Shows the puzzle collection and the detail popup in which a finished puzzle's reward is claimed.
 * A tap on a collection card opens the detail by its type and hands it the spec through SetPopup.
 * A claim then goes from OnClickClaim to the server and comes back in ClaimAnswered, which updates
 * the player's data and opens the reward popup. Claimable alone decides whether a claim may start,
 * for both the button's look and the click.
 */
#include "client/lobby/PuzzlePopups.h"

#include <spdlog/spdlog.h>

#include <string>

#include "client/analytics/AppEventManager.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameUtils.h"
#include "client/net/NetRequestsMatch.h"
#include "client/result/ResultParts.h"
#include "client/result/RewardPopups.h"
#include "client/ui/PopupList.h"
#include "client/ui/PopupManager.h"
#include "client/ui/PopupParts.h"
#include "client/ui/UIManager.h"
#include "client/ui/UISpriteManager.h"
#include "engine/ui/RectMask2D.h"

namespace {

int Unlocked(int pid) {
    const auto* parts = PlayerDataManager::Instance().GetUnlockedPuzzleParts(pid);
    return parts ? static_cast<int>(parts->size()) : 0;
}

}  // namespace

// Runs on each show, so the completed count and the cards follow the player's current data. The
// cards are given their tap handlers after SetScroll, and each handler looks up the spec by index
// when tapped.
void PopupPuzzleCollection::OnPopupShow() {
    Popup::OnPopupShow();
    const auto& puzzles = SpecDataManager::Instance().data.specPuzzle;
    if (textPuzzleComplete)
        textPuzzleComplete->text = std::to_string(PlayerDataManager::Instance().GetCompletedPuzzleCount()) + "/" +
                                   std::to_string(puzzles.size());
    if (!scroll) return;
    scroll->SetScroll(puzzles, PuzzleListScrollItem::Template({180, 230}));
    PuzzleCollectionScroll* list = scroll;
    for (auto* row : scroll->items)
        if (auto* card = dynamic_cast<PuzzleListScrollItem*>(row))
            card->onTap = [list](int i) {
                auto* detail = dynamic_cast<PopupPuzzle*>(PopupManager::Instance().Open(PopupType::PopupPuzzle));
                if (detail) detail->SetPopup(list->dataList[static_cast<std::size_t>(i)]);
            };
    _placeList = true;
}

// Jumps to the first row once per show, on the first update after OnPopupShow has filled the list,
// then does nothing until the next show.
void PopupPuzzleCollection::Update() {
    if (!_placeList || !scroll) return;
    _placeList = false;
    scroll->MoveScrollByIndex(0, false, 0, MoveScrollIndexType::First);
}

// To be called after opening, as the popup has no puzzle of its own before that. The spec is
// stored and _claiming cleared before RefreshClaimButton, because Claimable reads both.
void PopupPuzzle::SetPopup(const SpecPuzzle& puzzle) {
    specPuzzle = puzzle;
    _claiming = false;
    RefreshClaimButton();
    const int unlocked = Unlocked(puzzle.pid);
    puzzleTitleText->text = puzzle.puzzle_title;
    puzzleSubTitleText->text = puzzle.puzzle_sub_title;
    puzzleCountText->SetCount(unlocked, puzzle.max_puzzle);
    levelText->text = "LV. " + std::to_string(puzzle.unlock_level);
    difficultyText->text = GameUtils::GetFullDifficultyWord(puzzle.difficulty);
    puzzleBoardUI->SetBasePuzzleImage(puzzle.pid);
    puzzleBoardUI->InitPuzzleList(PlayerDataManager::Instance().GetUnlockedPuzzleParts(puzzle.pid));
    const int types[] = {puzzle.reward_type_1, puzzle.reward_type_2, puzzle.reward_type_3, puzzle.reward_type_4};
    const int indexes[] = {puzzle.reward_index_1, puzzle.reward_index_2, puzzle.reward_index_3, puzzle.reward_index_4};
    const int amounts[] = {puzzle.reward_amount_1, puzzle.reward_amount_2, puzzle.reward_amount_3,
                           puzzle.reward_amount_4};
    // A reward type of 0 marks an unused slot, and its icon is hidden. The loop stops at the
    // shorter of the icon list and the four spec slots.
    for (std::size_t k = 0; k < rewardIconList.size() && k < 4; ++k) {
        rewardIconList[k]->GetGameObject().SetActive(types[k] != 0);
        rewardIconList[k]->SetData(indexes[k], types[k], amounts[k]);
    }
}

// Needs a record that is not yet rewarded, enough pieces and no request under way. With max_puzzle
// 16, 15 pieces give false and 16 give true; a puzzle without a record gives false.
bool PopupPuzzle::Claimable() const {
    const auto* record = PlayerDataManager::Instance().GetUserPuzzleInfo(specPuzzle.pid);
    return !_claiming && record && record->is_rewarded != 1 &&
           static_cast<int>(record->part_no_array.size()) >= specPuzzle.max_puzzle;
}

void PopupPuzzle::RefreshClaimButton() {
    const bool claimable = Claimable();
    claimButton->SetInteractable(claimable);
    if (auto* sprites = UISpriteManager::Registered())
        if (auto* image = claimButton->GetComponent<engine::Image>())
            image->sprite = claimable ? sprites->greenButtonSpr : sprites->disableButtonSpr;
}

void PopupPuzzle::OnClickClaim() {
    if (!Claimable()) return;
    // Set before the refresh so the button turns grey at once, and a second tap stops at the check
    // above until the answer arrives.
    _claiming = true;
    RefreshClaimButton();
    if (auto* ui = UIManager::Registered()) ui->ShowLoading();
    // The answer may come after the popup is gone, so the callback holds a handle and checks it
    // instead of keeping a plain pointer.
    engine::Handle<PopupPuzzle> self(this);
    NetRequestGamePuzzleClaim::Request(specPuzzle.pid, [self](const ResPacketGamePuzzleClaim& res) {
        if (auto* popup = self.Get()) popup->ClaimAnswered(res);
    });
}

// A refusal only ends the request and lets the button be used again, leaving the player's data as
// it was. On success the rating condition is tested before the answer's user data is stored, so it
// sees the state from before the claim.
void PopupPuzzle::ClaimAnswered(const ResPacketGamePuzzleClaim& res) {
    if (auto* ui = UIManager::Registered()) ui->HideLoading();
    _claiming = false;
    if (NetRequestGamePuzzleClaim::Refused(res)) {
        RefreshClaimButton();
        return;
    }
    auto& player = PlayerDataManager::Instance();
    auto* popups = PopupManager::Registered();
    if (player.CheckRatingCondition() && popups) popups->Open(PopupType::PopupRating);
    if (auto* events = AppEventManager::Installed())
        events->SendAppEventRewards(res.data.reward_list, ItemEarnedBy::Puzzle_Completed_Reward);
    player.SetDataByPacketUserDataInfo(res.data.user);
    player.gameInfo.user_puzzle_info = res.data.user_puzzle_info;
    if (popups)
        if (auto* reward = dynamic_cast<PopupGetReward*>(popups->Open(PopupType::PopupGetReward)))
            reward->SetData(res.data.reward_list, RewardPopupType::Reward);
    // The answer has just replaced the whole record list, so this puzzle is marked as rewarded
    // again by hand. Claimable is then false even if the received record did not say so, and the
    // refresh below turns the button off.
    for (auto& record : player.gameInfo.user_puzzle_info)
        if (record.puzzle_no == specPuzzle.pid) record.is_rewarded = 1;
    RefreshClaimButton();
}

engine::Template PuzzlePopups::Collection() {
    return {
        "PopupPuzzleCollection", [](engine::GameObject& root) {
            auto& popup = root.AddComponent<PopupPuzzleCollection>();
            popup.isTweening = false;  // the recycling list measures its view while it is made
            auto& panel = ui::PopupPanel(root, {660, 1100});
            ui::PopupTitle(panel, "Puzzles");
            popup.textPuzzleComplete =
                &ui::AddText(panel, "TextPuzzleComplete", "", {{0.5f, 1}, {0, -125}, {400, 44}}, 32, ui::blue);
            auto& list = ui::AddScrollList<PuzzleCollectionScroll>(panel, "List", {{0.5f, 0.5f}, {0, 10}, {600, 760}});
            list.scrollType = ScrollType::Vertical;
            list.contentCornerPos = ScrollContentPos::Up_Center;
            // Three cards of 180 with two gaps of 16 take 572 of the 600 wide view; a wider card
            // in OnPopupShow has to keep within that.
            list.itemCountInLine = 3;
            list.spacing_X = 16;
            list.spacing_Y = 16;
            list.padding_top = 8;
            popup.scroll = &list;
            ui::PopupCloseButton(panel, popup, "Close");
        }};
}

// SetPopup uses the texts, board, count and claim button without null checks, so this builder must
// set them all.
engine::Template PuzzlePopups::Detail() {
    return {"PopupPuzzle", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupPuzzle>();
                auto& panel = ui::PopupPanel(root, {660, 1100});
                popup.puzzleTitleText = &ui::PopupTitle(panel, "");
                popup.puzzleSubTitleText =
                    &ui::AddText(panel, "SubTitle", "", {{0.5f, 1}, {0, -120}, {560, 40}}, 28, ui::ink);
                popup.puzzleSubTitleText->font = "Text";
                auto& boardArea = panel.AddChild("Board");
                ui::Put(boardArea, {{0.5f, 1}, {0, -400}, {440, 440}});
                popup.puzzleBoardUI = &PuzzleBoardUI::Add(boardArea);
                auto& countArea = panel.AddChild("CountArea");
                ui::Put(countArea, {{0.5f, 1}, {0, -655}, {300, 50}});
                popup.puzzleCountText = &PuzzleCountText::Add(countArea, "PuzzleCount", 36);
                popup.levelText = &ui::AddText(panel, "Level", "", {{0.5f, 1}, {-150, -715}, {240, 44}}, 30, ui::blue);
                popup.difficultyText =
                    &ui::AddText(panel, "Difficulty", "", {{0.5f, 1}, {150, -715}, {240, 44}}, 30, ui::blue);
                // With a step of 130 the four icons sit at -195, -65, 65 and 195, even about the
                // centre. SetPopup fills no more than four.
                popup.rewardIconList = ui::AddIcons(panel, 4, {-195, -320}, 130);
                PopupPuzzle* target = &popup;
                auto& claim =
                    ui::AddButton(panel, "BtnClaim", "button_green", {{0.5f, 0}, {-140, 80}, {240, 96}}, "Claim", 38);
                claim.onClick.Subscribe(target, "claim", [target](engine::Object&, const engine::ButtonClick&) {
                    target->OnClickClaim();
                });
                popup.claimButton = &claim;
                auto& close = ui::PopupCloseButton(panel, popup, "Close");
                // Replaces the close button's usual place so that it mirrors Claim: same size and
                // height, 140 to the right instead of the left, with 40 between them.
                ui::Put(close, {{0.5f, 0}, {140, 80}, {240, 96}});
            }};
}

// Both are needed together, since the collection opens the detail by its popup type.
void PuzzlePopups::Register(PopupList& list) {
    list.Register(PopupType::PopupPuzzleCollection, Collection());
    list.Register(PopupType::PopupPuzzle, Detail());
}
