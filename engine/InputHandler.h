#pragma once
#include "engine/Input.h"

namespace engine {

// Receives the platform's input at the start of each Tick, in the order it arrived.
class InputHandler {
public:
    virtual ~InputHandler() = default;
    virtual void OnPointer(const PointerEvent&) {}
    virtual void OnKey(const KeyEvent&) {}
};

}  // namespace engine
