/*
 * Keeps font files in memory by name and hands out SDL_ttf faces opened from those bytes. Register
 * checks and stores a file; Open creates a face for a name, pixel size and outline on first
 * request and caches it, and Measure goes through the same cache. Open faces go on reading from
 * the strings in _faces, so they must be closed before those bytes are replaced or destroyed.
 */
#include "platform/sdl/FontLibrary.h"

#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/AtomicFile.h"

namespace platform {
namespace {

// Best-fit texts try many sizes; past this many open faces the least likely to matter go.
constexpr std::size_t kMaxOpenFonts = 64;
constexpr std::size_t kMaxFontFileBytes = 64 * 1024 * 1024;

TTF_Font* OpenFromMemory(const std::string& bytes, int pixelSize) {
    // The stream does not copy the bytes, so they must outlive the font. The 1 passed below makes
    // SDL_ttf close the stream itself.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
}

}  // namespace

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) spdlog::error("SDL_ttf cannot start: {}", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : _open) TTF_CloseFont(font);
    TTF_Quit();
}

// Rounds, then clamps: 15.5 gives 16 and 0.3 gives 1.
int FontLibrary::PixelSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 1000); }

int FontLibrary::OutlinePixels(float width) { return std::clamp(static_cast<int>(std::lround(width)), 0, 100); }

base::Status FontLibrary::Register(const std::string& name, const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return base::Error{"font '" + name + "': file " + path + " not found"};
    auto bytes = AtomicFile::Read(path, kMaxFontFileBytes);
    if (!bytes) return base::Error{"font '" + name + "': cannot read " + path};
    // A trial open at one size, so a bad file is refused here and an earlier registration of the
    // name stays intact.
    TTF_Font* probe = OpenFromMemory(*bytes, 16);
    if (!probe) return base::Error{"font '" + name + "': " + path + " is not a usable font (" + TTF_GetError() + ")"};
    TTF_CloseFont(probe);
    // Faces of an earlier registration still read from the old bytes, which the assignment below
    // releases.
    for (auto it = _open.begin(); it != _open.end();) {
        if (std::get<0>(it->first) != name) {
            ++it;
            continue;
        }
        TTF_CloseFont(it->second);
        it = _open.erase(it);
    }
    _faces[name] = Face{path, std::move(*bytes)};
    return {};
}

TTF_Font* FontLibrary::Open(const std::string& name, int pixelSize, int outline) {
    auto key = std::make_tuple(name, pixelSize, outline);
    if (auto it = _open.find(key); it != _open.end()) return it->second;
    auto face = _faces.find(name);
    if (face == _faces.end()) return nullptr;
    // A full cache is emptied completely, so a font pointer from an earlier call may be dead after
    // this one; use each before asking for the next.
    if (_open.size() >= kMaxOpenFonts) {
        for (auto& [k, font] : _open) TTF_CloseFont(font);
        _open.clear();
    }
    TTF_Font* font = OpenFromMemory(face->second.bytes, pixelSize);
    if (!font) {
        spdlog::error("font '{}' ({}) cannot open at {} px: {}", name, face->second.path, pixelSize, TTF_GetError());
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    _open.emplace(key, font);
    return font;
}

engine::Vec2 FontLibrary::Measure(const engine::TextStyle& style, std::string_view utf8) {
    int outline = OutlinePixels(style.outlineWidth);
    TTF_Font* font = Open(style.font, PixelSize(style.size), outline);
    if (!font) return {};
    int w = 0, h = 0;
    // The view need not end in a NUL, hence the temporary string.
    if (TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0) return {};
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace platform
