#pragma once
#include <memory>
#include <string>

#include "base/ErrorOr.h"
#include "engine/Geometry.h"
#include "platform/sdl/SdlEventMapper.h"
#include "platform/sdl/WindowEvents.h"

struct SDL_Window;

namespace platform {

struct WindowOptions {
    int width = 540;  // portrait 9:16
    int height = 960;
    std::string title = "Bingo";
};

// The game's one window. Opening fails with a message (never an exit) when there is no display.
class SdlWindow {
public:
    static base::ErrorOr<std::unique_ptr<SdlWindow>> Open(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return _window; }
    engine::Vec2 OutputSize() const;  // drawable pixels
    // Drains SDL's queue; call once per frame.
    WindowEvents PollEvents();

private:
    explicit SdlWindow(SDL_Window* window) : _window(window) {}

    SDL_Window* _window;
    SdlEventMapper _mapper;
};

}  // namespace platform
