/*
 * Saves an RGBA buffer as a PNG by wrapping it in an SDL surface for SDL_image.
 */
#include "platform/sdl/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform {

base::Status PngWriter::Write(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return base::Error{"no picture to write to " + path};
    // The surface borrows the caller's pixels instead of copying them, which is why const is cast
    // away; saving only reads them, and SDL_FreeSurface does not free them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return base::Error{std::string("cannot wrap the picture: ") + SDL_GetError()};
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) return base::Error{"cannot write " + path + ": " + IMG_GetError()};
    return {};
}

}  // namespace platform
