#pragma once
#include <optional>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Input.h"

namespace platform {

// What happened to the window since the last poll, in the engine's terms.
struct WindowEvents {
    std::vector<engine::PointerEvent> pointers;
    std::vector<engine::KeyEvent> keys;
    bool quit = false;
    std::optional<engine::Vec2> resized;  // new output size in pixels
};

}  // namespace platform
