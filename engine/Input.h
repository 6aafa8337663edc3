#pragma once
#include <string>

#include "engine/Geometry.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Scroll };

// A mouse button or a finger, in output pixels. Mouse is pointer 0; fingers count from 1.
// A Scroll is the mouse wheel over `position`: scrollDelta is how far the content under it
// should move, in output pixels, y up (a turn towards the player shows what lies below).
struct PointerEvent {
    PointerEvent() = default;
    PointerEvent(PointerPhase phase, int pointer, Vec2 position, Vec2 scrollDelta = {})
        : phase(phase), pointer(pointer), position(position), scrollDelta(scrollDelta) {}

    PointerPhase phase = PointerPhase::Down;
    int pointer = 0;
    Vec2 position;
    Vec2 scrollDelta;
};

enum class KeyCode { Back, Other, Backspace, Enter };

// A key going down or up, or typed text (UTF-8, in `text`, with key Other and down set).
struct KeyEvent {
    KeyEvent() = default;
    KeyEvent(KeyCode key, bool down, std::string text = {}) : key(key), down(down), text(std::move(text)) {}

    KeyCode key = KeyCode::Other;
    bool down = true;
    std::string text;
};

}  // namespace engine
