/*
 * Decodes picture bytes from memory into tightly packed RGBA through SDL_image: load, check the
 * size, convert to one format, then copy out.
 */
#include "platform/sdl/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

namespace platform {

base::ErrorOr<DecodedImage> ImageDecoder::Decode(std::string_view bytes) {
    if (bytes.empty()) return base::Error{"no picture bytes"};
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!in) return base::Error{std::string("cannot read the picture: ") + SDL_GetError()};
    // The 1 hands the stream to SDL_image, which closes it whether or not loading succeeds.
    SDL_Surface* loaded = IMG_Load_RW(in, 1);
    if (!loaded) return base::Error{std::string("not a picture: ") + IMG_GetError()};
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > maxSide || loaded->h > maxSide) {
        SDL_FreeSurface(loaded);
        return base::Error{"the picture is too large"};
    }
    // RGBA32 means R, G, B, A in byte order on either endianness, whatever format the file had.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return base::Error{std::string("cannot convert the picture: ") + SDL_GetError()};
    DecodedImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Surface rows may be padded, with pitch above w * 4; copying row by row drops the padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace platform
