#pragma once
#include "engine/Geometry.h"
#include "engine/ui/Text.h"

namespace Tarsel::Code::Infrastructure::Views {

// The match scene's palette and number type, shared by the scene, its views and its effects.
struct MatchLook {
    // The rounded title face the program registers; the numbers on balls, cells and the board use it.
    static constexpr const char* numberFont = "Title";
    static constexpr float cellFontSize = 58;

    static constexpr engine::Color cellNumber{43, 52, 103, 255};  // deep navy on the white cell
    static constexpr engine::Color markNumber{255, 255, 255, 255};
    static constexpr engine::Color markOutline{150, 12, 74, 255};  // darker daub pink
    static constexpr engine::Color bingoOutline{176, 92, 0, 255};  // darker bingo gold
    static constexpr engine::Color missedNumber{170, 96, 104, 255};
    static constexpr engine::Color headerOutline{160, 36, 90, 255};
    static constexpr engine::Color ballNumber{31, 41, 84, 255};
    static constexpr engine::Color failText{255, 59, 78, 255};

    static void NumberStyle(engine::Text& text, float size) {
        text.font = numberFont;
        text.fontSize = size;
        text.alignment = engine::TextAnchor::MiddleCenter;
        text.wrap = false;
        text.raycastTarget = false;
    }
};

}  // namespace Tarsel::Code::Infrastructure::Views
