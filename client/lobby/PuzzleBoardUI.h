#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A puzzle's picture under its 16 piece covers: cover i hides piece i until it is unlocked.
class PuzzleBoardUI final : public engine::Component {
public:
    static constexpr int pieces = 16;

    engine::Image* basePuzzleImage = nullptr;
    std::vector<engine::Image*> puzzlePieceImages;  // in piece order

    // Every cover on, then off for each unlocked piece (none for no list).
    void InitPuzzleList(const std::vector<int>* unlockList);
    // The puzzle's picture, the covers in its package colour.
    void SetBasePuzzleImage(int pid);

    // A board filling `parent`.
    static PuzzleBoardUI& Add(engine::GameObject& parent);
};

// "n/m" with the count in yellow: two runs of text side by side, centred on their parent.
class PuzzleCountText final : public engine::Component {
public:
    engine::Text* countText = nullptr;
    engine::Text* totalText = nullptr;

    void SetCount(int count, int total);
    static PuzzleCountText& Add(engine::GameObject& parent, const char* name, float fontSize);
};
