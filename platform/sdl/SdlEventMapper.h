#pragma once
#include <SDL_events.h>

#include <cstdint>
#include <map>

#include "platform/sdl/WindowEvents.h"

namespace platform {

// Turns SDL events into pointer and key events. The mouse is pointer 0 and moves only while
// its button is held; each finger takes the lowest free pointer number from 1 while it touches.
class SdlEventMapper {
public:
    // windowSize is in SDL window units, outputSize in drawable pixels (they differ on HiDPI).
    void Map(const SDL_Event& event, engine::Vec2 windowSize, engine::Vec2 outputSize, WindowEvents& out);

    // Output pixels the content moves for one notch of the wheel: about a line of text.
    static constexpr float wheelStep = 60;

private:
    int FingerPointer(SDL_FingerID finger, bool claim);

    bool _mouseDown = false;
    std::map<SDL_FingerID, int> _fingers;
};

}  // namespace platform
