#pragma once
#include "engine/Geometry.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

// A mouse button or a finger, in output pixels. Mouse is pointer 0; fingers count from 1.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointer = 0;
    Vec2 position;
};

enum class KeyCode { Back, Other };

struct KeyEvent {
    KeyCode key = KeyCode::Other;
    bool down = true;
};

}  // namespace engine
