/*
 * Draws a puzzle as one picture with a 4 by 4 grid of covers on top, and writes the piece count
 * beside it. Add builds the objects once; InitPuzzleList and SetBasePuzzleImage can then be called
 * again for another puzzle, in either order, as one switches covers and the other sets picture and
 * tint.
 */
#include "client/lobby/PuzzleBoardUI.h"

#include <algorithm>
#include <string>

#include "client/ui/UISpriteManager.h"
#include "client/ui/UiBuild.h"

// Piece numbers count from 0 and match the cover's index. Both states are written on each call, so
// a board reused for another puzzle keeps nothing of the last one. Duplicates and numbers outside
// the grid change nothing.
void PuzzleBoardUI::InitPuzzleList(const std::vector<int>* unlockList) {
    for (std::size_t i = 0; i < puzzlePieceImages.size(); ++i) {
        const bool open =
            unlockList && std::find(unlockList->begin(), unlockList->end(), static_cast<int>(i)) != unlockList->end();
        puzzlePieceImages[i]->GetGameObject().SetActive(!open);
    }
}

void PuzzleBoardUI::SetBasePuzzleImage(int pid) {
    auto* sprites = UISpriteManager::Registered();
    if (!sprites) return;
    if (basePuzzleImage) basePuzzleImage->sprite = sprites->GetPuzzleSprite(pid);
    const engine::Color tint = sprites->GetPackageColor(pid);
    for (auto* cover : puzzlePieceImages) cover->SetColor(tint);
}

PuzzleBoardUI& PuzzleBoardUI::Add(engine::GameObject& parent) {
    auto& object = parent.AddChild("PuzzleBoard");
    ui::Stretch(object);
    auto& board = object.AddComponent<PuzzleBoardUI>();
    board.basePuzzleImage = &ui::AddImage(object, "BasePuzzle", "", {});
    ui::Stretch(board.basePuzzleImage->GetGameObject());
    board.basePuzzleImage->raycastTarget = false;
    auto& covers = object.AddChild("Pieces");
    ui::Stretch(covers);
    for (int i = 0; i < pieces; ++i) {
        auto& cover = ui::AddImage(covers, "Piece" + std::to_string(i), "puzzlePieceCover", {});
        // Row 0 at the top, as the pieces are numbered.
        const float row = static_cast<float>(i / 4), column = static_cast<float>(i % 4);
        auto& rt = cover.GetTransform();
        // Anchors are fractions of the board with y growing upwards, so the row is flipped. Piece
        // 6 is row 1, column 2 and spans 0.5 to 0.75 on both axes.
        rt.SetAnchors({column / 4, 1 - (row + 1) / 4}, {(column + 1) / 4, 1 - row / 4});
        rt.SetSizeDelta({1, 1});  // no seams between neighbours
        rt.SetAnchoredPosition({0, 0});
        cover.raycastTarget = false;
        board.puzzlePieceImages.push_back(&cover);
    }
    return board;
}

void PuzzleCountText::SetCount(int count, int total) {
    if (countText) countText->text = std::to_string(count);
    if (totalText) totalText->text = "/" + std::to_string(total);
}

PuzzleCountText& PuzzleCountText::Add(engine::GameObject& parent, const char* name, float fontSize) {
    auto& object = parent.AddChild(name);
    auto& rt = object.GetTransform();
    // Read once, here, so the parent must have its size before Add is called.
    const engine::Vec2 size = parent.GetTransform().SizeDelta();
    rt.SetSizeDelta({size.x, fontSize * 1.4f});
    auto& count = object.AddComponent<PuzzleCountText>();
    auto run = [&](const char* runName, engine::Vec2 anchor, engine::Color colour,
                   engine::TextAnchor align) -> engine::Text& {
        auto& text =
            ui::AddText(object, runName, "", {anchor, {0, 0}, {size.x / 2, fontSize * 1.4f}}, fontSize, colour, align);
        text.font = "TextBold";
        text.outlineColor = {42, 26, 122, 255};
        text.outlineWidth = 3;
        text.raycastTarget = false;
        return text;
    };
    count.countText = &run("Count", {0.5f, 0.5f}, {255, 212, 0, 255}, engine::TextAnchor::MiddleRight);
    count.totalText = &run("Total", {0.5f, 0.5f}, {255, 255, 255, 255}, engine::TextAnchor::MiddleLeft);
    // Both runs are anchored at the centre; these pivots make the count end there and the total
    // start there, so "5" and "/16" meet whatever their lengths.
    count.countText->GetTransform().SetPivot({1, 0.5f});
    count.totalText->GetTransform().SetPivot({0, 0.5f});
    return count;
}
