#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "base/ErrorOr.h"
#include "engine/Geometry.h"
#include "engine/Renderer.h"

struct _TTF_Font;

namespace platform {

// Fonts registered by name, opened with SDL_ttf at each pixel size and outline they are asked
// for. Needs no window, so the null renderer measures text exactly as the SDL renderer draws it.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    base::Status Register(const std::string& name, const std::string& path);
    // Nothing when the name was never registered.
    _TTF_Font* Open(const std::string& name, int pixelSize, int outline);
    engine::Vec2 Measure(const engine::TextStyle& style, std::string_view utf8);

    static int PixelSize(float size);
    static int OutlinePixels(float width);

private:
    struct Face {
        std::string path;
        std::string bytes;  // kept in memory: every size opens from here, not from disk
    };
    std::map<std::string, Face> _faces;
    std::map<std::tuple<std::string, int, int>, _TTF_Font*> _open;
};

}  // namespace platform
