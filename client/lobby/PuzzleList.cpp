/*
 * Fills puzzle cards from the spec data and the player's progress, and runs the carousel that
 * scrolls them. InitScroll sets the layout, lets the base list make its cards and then gives each
 * one a tap handler. Taps and arrows go through MoveTo, while Update derives the arrows and the
 * play marker from the selected card on each frame, so no other method has to keep them in step.
 */
#include "client/lobby/PuzzleList.h"

#include <string>

#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"
#include "client/ui/UISpriteManager.h"
#include "client/ui/UiBuild.h"

namespace {

constexpr float moveSeconds = 0.5f;

// A puzzle without a parts list counts as 0 pieces.
int UnlockedCount(int pid) {
    const auto* parts = PlayerDataManager::Instance().GetUnlockedPuzzleParts(pid);
    return parts ? static_cast<int>(parts->size()) : 0;
}

bool Reached(const SpecPuzzle& puzzle) { return PlayerDataManager::Instance().userData.Level() >= puzzle.unlock_level; }

}  // namespace

// Keeps its own copy of the spec, so that Refresh can redraw the card later without being given
// the data again.
void PuzzleListScrollItem::SetData(const SpecPuzzle& newData, int newIndex, DynamicScroll<SpecPuzzle>* scroll) {
    DynamicScrollItem::SetData(newData, newIndex, scroll);
    data = newData;
    Refresh();
}

// Reads level and pieces from the player's data each time, so a call after a change is enough to
// update lock, count and covers. Parts that were not set are skipped.
void PuzzleListScrollItem::Refresh() {
    if (textUnlockLevel) textUnlockLevel->text = "LV. " + std::to_string(data.unlock_level);
    if (lockPanel) lockPanel->SetActive(!Reached(data));
    if (textUnlockCount) textUnlockCount->SetCount(UnlockedCount(data.pid), data.max_puzzle);
    if (puzzleBoard) {
        puzzleBoard->SetBasePuzzleImage(data.pid);
        puzzleBoard->InitPuzzleList(PlayerDataManager::Instance().GetUnlockedPuzzleParts(data.pid));
    }
    if (imagePackage)
        if (auto* sprites = UISpriteManager::Registered()) imagePackage->sprite = sprites->GetPackageSprite(data.pid);
}

void PuzzleListScrollItem::OnPointerClick(engine::PointerEventData&) {
    if (onTap) onTap(index);
}

engine::Template PuzzleListScrollItem::Template(engine::Vec2 size) {
    return {"PuzzleItem", [size](engine::GameObject& root) {
                root.GetTransform().SetSizeDelta(size);
                auto& frame = ui::AddImage(root, "Frame", "card_frame", {});
                ui::Stretch(frame.GetGameObject());
                auto& item = root.AddComponent<PuzzleListScrollItem>();
                // For a card 300 wide the side is 260 and the board's centre lies 150 below the
                // top, which leaves a margin of 20 on three sides. On a 380 high card that keeps
                // 100 below for the count and package picture.
                const float side = size.x - 40;
                auto& boardArea = root.AddChild("Board");
                ui::Put(boardArea, {{0.5f, 1}, {0, -20 - side / 2}, {side, side}});
                item.puzzleBoard = &PuzzleBoardUI::Add(boardArea);
                item.imagePackage = &ui::AddImage(root, "Package", "", {{0, 0}, {44, 40}, {60, 60}});
                item.imagePackage->raycastTarget = false;
                auto& countArea = root.AddChild("CountArea");
                ui::Put(countArea, {{0.5f, 0}, {20, 40}, {size.x - 100, 50}});
                item.textUnlockCount = &PuzzleCountText::Add(countArea, "TextUnlockCount", 32);
                auto& lock = ui::AddImage(root, "LockPanel", "", {});
                ui::Stretch(lock.GetGameObject());
                lock.SetColor({20, 12, 60, 170});
                ui::AddImage(lock.GetGameObject(), "Lock", "lock", {{0.5f, 0.5f}, {0, 30}, {110, 110}}).raycastTarget =
                    false;
                auto& level =
                    ui::AddText(lock.GetGameObject(), "TextUnlockLevel", "", {{0.5f, 0.5f}, {0, -60}, {side, 50}}, 38);
                level.font = "Title";
                level.outlineColor = {42, 26, 122, 255};
                level.outlineWidth = 3;
                item.textUnlockLevel = &level;
                item.lockPanel = &lock.GetGameObject();
            }};
}

void PuzzleListScroll::Start() {
    DynamicScroll::Start();
    InitScroll();
}

void PuzzleListScroll::InitScroll() {
    scrollType = ScrollType::Horizontal;
    snapItemToCenter = true;
    // Padding that lets the first and last card reach the centre: a 720 wide view with 300 wide
    // cards gets 210 on each side.
    const float side = (GetTransform().SizeDelta().x - cardSize.x) / 2;
    padding_left = padding_right = side;
    spacing_X = 30;
    SetScroll(SpecDataManager::Instance().data.specPuzzle, PuzzleListScrollItem::Template(cardSize));
    // Has to follow SetScroll, which is given the template the cards are made from. The handler
    // takes the index at the time of the tap, so it stays right when a card shows other data.
    for (auto* row : items)
        if (auto* card = dynamic_cast<PuzzleListScrollItem*>(row)) card->onTap = [this](int i) { OnTapItem(i); };
    // Puzzle numbers start at 1 and list indexes at 0, so puzzle 3 is index 2. This relies on the
    // specs being in number order without gaps.
    const int current = GameDataManager::Instance().currentPuzzleNo - 1;
    MoveScrollByIndex(current, false, 0, MoveScrollIndexType::Center);
}

void PuzzleListScroll::MoveTo(int index) { MoveScrollByIndex(index, true, moveSeconds, MoveScrollIndexType::Center); }

void PuzzleListScroll::OnClickNext() {
    if (GetSelectedItem() + 1 < DataCount()) MoveTo(GetSelectedItem() + 1);
}

void PuzzleListScroll::OnClickPrev() {
    if (GetSelectedItem() > 0) MoveTo(GetSelectedItem() - 1);
}

// The range is checked before the list is read, so an empty list or no selection gives false.
bool PuzzleListScroll::PlayableSelected() const {
    const int selected = GetSelectedItem();
    return selected >= 0 && selected < DataCount() && Reached(dataList[static_cast<std::size_t>(selected)]);
}

void PuzzleListScroll::OnTapItem(int index) {
    if (index != GetSelectedItem()) {
        MoveTo(index);
        return;
    }
    // From here index equals the selected index, so this check also covers the list access below.
    if (!PlayableSelected()) return;
    GameDataManager::Instance().currentPuzzleNo = dataList[static_cast<std::size_t>(index)].pid;
    if (openMatch) openMatch();
}

void PuzzleListScroll::OnBeginDrag(engine::PointerEventData& data) {
    _dragging = true;
    DynamicScroll::OnBeginDrag(data);
}

void PuzzleListScroll::OnEndDrag(engine::PointerEventData& data) {
    _dragging = false;
    DynamicScroll::OnEndDrag(data);
}

void PuzzleListScroll::Update() {
    DynamicScroll::Update();
    const int selected = GetSelectedItem();
    if (leftButton) leftButton->SetActive(selected > 0);
    if (rightButton) rightButton->SetActive(selected + 1 < DataCount());
    // A drag, a pending snap or a running snap each count as movement and keep the marker hidden.
    const bool resting = !_dragging && !readyToSnap && !snapTween.IsActive();
    if (imagePlay) imagePlay->SetActive(resting && PlayableSelected());
}
