#pragma once
#include <cstdint>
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
    int minWidth = 270, minHeight = 480;  // below this the layout's text stops being readable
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
    // Straight-alpha RGBA, row after row.
    void SetIcon(int width, int height, const std::uint8_t* rgba);
    // Drains SDL's queue; call once per frame.
    WindowEvents PollEvents();

private:
    explicit SdlWindow(SDL_Window* window) : _window(window) {}

    SDL_Window* _window;
    SdlEventMapper _mapper;
};

}  // namespace platform
