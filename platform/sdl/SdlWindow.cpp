/*
 * Brings up SDL's video subsystem, opens a resizable high-DPI window and turns SDL's event queue
 * into WindowEvents. Open does everything that can fail and returns an error instead of an object,
 * so an existing SdlWindow holds both a live window and one video reference, which its destructor
 * gives back. Event mapping goes through one mapper kept for the window's life.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Logging.h"
#include "platform/StderrCapture.h"

namespace platform {

base::ErrorOr<std::unique_ptr<SdlWindow>> SdlWindow::Open(const WindowOptions& options) {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Left to itself SDL falls back to drivers that open no window anyone can see; only a real
    // display will do, unless the player named a driver.
    if (const char* named = std::getenv("SDL_VIDEODRIVER"); !named || !*named)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    // The display libraries print their probing to stderr; it belongs in the log.
    int initialised = 0;
    {
        StderrCapture capture;
        initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
        auto log = Logging::FileOnly();
        for (const auto& line : capture.Lines()) log->info("display: {}", line);
    }
    if (initialised != 0) {
        return base::Error{std::string("no display available (") + SDL_GetError() +
                           "); run with --headless to play without a window"};
    }
    int width = options.width, height = options.height;
    SDL_Rect usable{};
    // If the query fails, the requested size stands. With 540x960 asked for and 800 usable, the
    // result is 405x720; width comes first because it divides by the old height.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h) {
        // Keep the shape on small screens: shrink to the usable height.
        width = std::max(1, width * usable.h * 9 / 10 / height);
        height = usable.h * 9 / 10;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        // Copied before the quit, as later SDL calls may overwrite SDL's error buffer. No object
        // exists yet to release the subsystem.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return base::Error{"cannot open a window (" + reason + "); run with --headless to play without a window"};
    }
    SDL_SetWindowMinimumSize(window, options.minWidth, options.minHeight);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window));
}

SdlWindow::~SdlWindow() {
    // The pointer from Handle() dangles after this.
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SetIcon(int width, int height, const std::uint8_t* rgba) {
    // Wraps the caller's pixels without copying, so rgba must hold width * 4 * height bytes until
    // the surface is freed.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(_window, icon);
    SDL_FreeSurface(icon);
}

engine::Vec2 SdlWindow::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

WindowEvents SdlWindow::PollEvents() {
    WindowEvents events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Read again for each event, since a resize can arrive mid-queue. Window units and pixels
        // differ on high-DPI displays.
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        _mapper.Map(event, {static_cast<float>(w), static_cast<float>(h)}, OutputSize(), events);
    }
    return events;
}

}  // namespace platform
