#pragma once
#include <functional>

#include "client/lobby/PuzzleBoardUI.h"
#include "client/ui/DynamicScroll.h"
#include "engine/ui/PointerHandlers.h"
#include "protocol/SpecData.h"

// A puzzle's card in the lobby's carousel and in the collection: its board with the unlocked
// pieces, the count of pieces, the package picture, and a lock over it below its level.
class PuzzleListScrollItem final : public DynamicScrollItem<SpecPuzzle>, public engine::PointerClickHandler {
public:
    SpecPuzzle data;
    PuzzleBoardUI* puzzleBoard = nullptr;
    PuzzleCountText* textUnlockCount = nullptr;
    engine::Text* textUnlockLevel = nullptr;
    engine::GameObject* lockPanel = nullptr;
    engine::Image* imagePackage = nullptr;
    // What a tap does with this card's data index.
    std::function<void(int)> onTap;

    void SetData(const SpecPuzzle& newData, int newIndex, DynamicScroll<SpecPuzzle>* scroll) override;
    void Refresh() override;
    void OnPointerClick(engine::PointerEventData& data) override;

    // A card of `size` as a list's row template.
    static engine::Template Template(engine::Vec2 size);
};

// The lobby's carousel of every puzzle, snapping one to the centre: a tap on another card
// brings it to the centre, a tap on the centred card (when the player's level has reached it)
// makes it the match's puzzle and opens the match popup. The arrows step one card; each hides
// at its end. The play marker shows on the centred card while it rests and is playable.
class PuzzleListScroll final : public DynamicScroll<SpecPuzzle> {
public:
    engine::GameObject* leftButton = nullptr;
    engine::GameObject* rightButton = nullptr;
    engine::GameObject* imagePlay = nullptr;
    engine::Vec2 cardSize{300, 380};
    std::function<void()> openMatch;  // after the current puzzle was chosen

    void InitScroll();
    void OnClickNext();
    void OnClickPrev();
    void OnTapItem(int index);
    bool PlayableSelected() const;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;

private:
    void MoveTo(int index);
    bool _dragging = false;
};
