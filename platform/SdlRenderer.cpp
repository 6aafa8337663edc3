/*
 * Draws sprites, filled rectangles and text through an SDL renderer, either into a window or into
 * a surface in memory. Drawing goes between BeginFrame and EndFrame; sprites and text both end in
 * Blit, which applies tint and rotation. Text is first turned into white runs that are cached and
 * coloured when drawn. Without hardware acceleration each texture also keeps its pixels, from
 * which tinted copies are made and cached. Clips form a stack whose top is the area still visible.
 */
#include "platform/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

SDL_Rect ToPixels(const engine::Rect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rectangles that do not meet give size zero, never a negative one: spans 0 to 10 and 20 to 30
// give x0 20, x1 10 and width 0. ClippedAway relies on this.
engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace

ErrorOr<std::unique_ptr<SdlRenderer>> SdlRenderer::ForWindow(SDL_Window* window) {
    bool accelerated = true;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        spdlog::info("no hardware renderer ({}); drawing in software", SDL_GetError());
        accelerated = false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) return Error{std::string("cannot create a renderer: ") + SDL_GetError()};
    SDL_RendererInfo info{};
    // The flags SDL reports settle whether the renderer is accelerated; if they cannot be read,
    // the guess from the creation above stands. The answer matters beyond the log, as KeepPixels
    // goes by it.
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        spdlog::info("renderer: {}", info.name);
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, accelerated));
}

ErrorOr<std::unique_ptr<SdlRenderer>> SdlRenderer::Offscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return Error{std::string("cannot create an offscreen surface: ") + SDL_GetError()};
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        // No SdlRenderer owns the surface yet, so it has to be freed here.
        SDL_FreeSurface(surface);
        return Error{std::string("cannot create a software renderer: ") + SDL_GetError()};
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, false));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool accelerated)
    : _renderer(renderer), _surface(surface), _accelerated(accelerated) {
    // This mode governs fills, so a translucent FillRect mixes with what is below. Textures carry
    // a blend mode of their own, set when they are created.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    // Textures belong to the renderer and go before it, since SDL destroys the ones left over
    // along with it. The surface goes last because the software renderer draws into it.
    _runs.Clear();
    _tinted.Clear();
    for (auto& texture : _textures) SDL_DestroyTexture(texture.texture);
    SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

engine::Vec2 SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Expects width * height * 4 bytes in R, G, B, A order without padding between rows. The result is
// the position in _textures, or -1 on failure, which DrawSprite skips.
int SdlRenderer::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0) return -1;
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        spdlog::error("cannot create a {}x{} texture: {}", width, height, SDL_GetError());
        return -1;
    }
    // ARGB8888 is what the software blitters are fastest with.
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(width) * height * 4);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                      width * 4);
    SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    _textures.push_back({texture, KeepPixels(width, height, reinterpret_cast<const std::uint32_t*>(argb.data()))});
    return static_cast<int>(_textures.size()) - 1;
}

// Null on an accelerated renderer, which makes Blit leave the tinting to SDL. The serial is new
// for each set of pixels, so tinted copies of a run that was dropped and rendered again are not
// mistaken for the new one's.
std::shared_ptr<const SoftPixels> SdlRenderer::KeepPixels(int width, int height, const std::uint32_t* argb) {
    if (_accelerated) return nullptr;
    auto pixels = std::make_shared<SoftPixels>();
    pixels->serial = _nextSerial++;
    pixels->width = width;
    pixels->height = height;
    pixels->argb.assign(argb, argb + static_cast<std::size_t>(width) * height);
    return pixels;
}

// Gives a texture holding the src region already multiplied by the tint, and rewrites src to fit
// that texture. Null when the region lies outside the pixels or no texture can be made.
SDL_Texture* SdlRenderer::TintedCopy(const SoftPixels& pixels, SDL_Rect& src, engine::Color tint) {
    SDL_Rect bounds{0, 0, pixels.width, pixels.height};
    if (!SDL_IntersectRect(&src, &bounds, &src)) return nullptr;
    // After clipping no coordinate is negative, so with channels up to 255 the longest key is 20
    // digits of serial, 4 * 10 of region, 4 * 3 of tint and 8 spaces: 80 characters.
    char key[96];
    std::snprintf(key, sizeof key, "%llu %d %d %d %d %u %u %u %u", static_cast<unsigned long long>(pixels.serial),
                  src.x, src.y, src.w, src.h, tint.r, tint.g, tint.b, tint.a);
    // Remembers where to read in the full pixels. src is changed before the lookup because a
    // cached copy is region-sized too.
    SDL_Rect region = src;
    src = {0, 0, region.w, region.h};  // the copy holds just the region
    if (const auto* copy = _tinted.Find(key)) return copy->texture;
    // The same arithmetic as SDL's own modulation, so the picture does not depend on the path.
    std::vector<std::uint32_t> tinted(static_cast<std::size_t>(region.w) * region.h);
    const std::uint32_t r = tint.r, g = tint.g, b = tint.b, a = tint.a;
    for (int y = 0; y < region.h; ++y) {
        const std::uint32_t* in = &pixels.argb[static_cast<std::size_t>(region.y + y) * pixels.width + region.x];
        std::uint32_t* out = &tinted[static_cast<std::size_t>(y) * region.w];
        for (int x = 0; x < region.w; ++x) {
            std::uint32_t p = in[x];
            // Each channel is scaled by tint / 255, rounding down: alpha 128 with tint alpha 128
            // gives 16384 / 255 = 64. No product exceeds 255, so none spills into the next
            // channel.
            out[x] = ((p >> 24) * a / 255) << 24 | ((p >> 16 & 0xff) * r / 255) << 16 |
                     ((p >> 8 & 0xff) * g / 255) << 8 | (p & 0xff) * b / 255;
        }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, region.w, region.h);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, tinted.data(), region.w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // No pixels are kept for a copy, as Blit draws it without any further tint.
    return _tinted.Insert(key, {texture, region.w, region.h, nullptr}).texture;
}

void SdlRenderer::Blit(const Source& source, SDL_Rect src, const SDL_FRect& dst, engine::Color tint, float rotationDeg,
                       engine::Vec2 pivot) {
    SDL_Texture* texture = source.texture;
    bool plain = tint == engine::Color{255, 255, 255, 255};
    // Kept pixels mean software drawing: the tint is worked out once and cached instead of being
    // applied at each draw. src is a by-value parameter, so TintedCopy may rewrite it.
    if (!plain && source.pixels) {
        texture = TintedCopy(*source.pixels, src, tint);
        if (!texture) return;
        plain = true;
    }
    // Modulation stays on a texture between draws, so a plain draw has to set it back to 255.
    SDL_SetTextureColorMod(texture, plain ? 255 : tint.r, plain ? 255 : tint.g, plain ? 255 : tint.b);
    SDL_SetTextureAlphaMod(texture, plain ? 255 : tint.a);
    if (rotationDeg == 0) {
        SDL_RenderCopyF(_renderer, texture, &src, &dst);
    } else {
        // The pivot is a fraction of the target size: 0.5, 0.5 on a 100 by 40 target turns it
        // around 50, 20.
        SDL_FPoint center{pivot.x * dst.w, pivot.y * dst.h};
        SDL_RenderCopyExF(_renderer, texture, &src, &dst, rotationDeg, &center, SDL_FLIP_NONE);
    }
}

bool SdlRenderer::RegisterFont(const std::string& name, const std::string& path) {
    auto registered = _fonts.Register(name, path);
    if (!registered) spdlog::error("{}", registered.ErrorText());
    // Runs drawn with an earlier file of that name are stale.
    if (registered) _runs.Clear();
    return registered.Ok();
}

void SdlRenderer::BeginFrame(engine::Color clear) {
    // Clips left on the stack by an unbalanced frame must not reach into this one.
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
}

// The top entry is already cut by the ones below it, so checking it alone is enough.
bool SdlRenderer::ClippedAway() const { return !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0); }

void SdlRenderer::DrawSprite(const engine::SpriteDraw& sprite) {
    if (sprite.texture < 0 || sprite.texture >= static_cast<int>(_textures.size())) return;
    if (sprite.tint.a == 0 || sprite.dst.w <= 0 || sprite.dst.h <= 0 || ClippedAway()) return;
    const auto& texture = _textures[sprite.texture];
    SDL_FRect dst{sprite.dst.x, sprite.dst.y, sprite.dst.w, sprite.dst.h};
    // The source is rounded to whole texels while the target keeps its fractions, so slow movement
    // stays smooth.
    Blit({texture.texture, texture.pixels.get()}, ToPixels(sprite.src), dst, sprite.tint, sprite.rotationDeg,
         sprite.pivot);
}

void SdlRenderer::FillRect(const engine::Rect& rect, engine::Color color) {
    if (color.a == 0 || rect.w <= 0 || rect.h <= 0 || ClippedAway()) return;
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(_renderer, &r);
}

engine::Vec2 SdlRenderer::MeasureText(const engine::TextStyle& style, std::string_view utf8) {
    return _fonts.Measure(style, utf8);
}

// Finds or renders one line of text in one face. A failure gives null and caches nothing, so the
// next draw tries again. DrawText draws each run before it asks for another.
const TextureCache::Entry* SdlRenderer::Run(const std::string& font, int pixelSize, int outline,
                                            std::string_view utf8) {
    std::string key = font;
    // The null characters keep the fields apart: size 12 with outline 1 and size 1 with outline 21
    // would otherwise both read 121.
    key += '\0' + std::to_string(pixelSize) + '\0' + std::to_string(outline) + '\0';
    key += utf8;
    if (const auto* run = _runs.Find(key)) return run;
    TTF_Font* face = _fonts.Open(font, pixelSize, outline);
    if (!face) return nullptr;
    // Runs are white; the colour is applied when drawing, so fades and colour tweens reuse them.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
    // Brings the pixels into the 32-bit layout that KeepPixels and TintedCopy work with.
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    std::shared_ptr<const SoftPixels> pixels;
    // KeepPixels copies the rows as one block, so they must have no padding: a run 10 pixels wide
    // needs a pitch of 40. Otherwise no pixels are kept and SDL does the tinting.
    if (texture && surface->pitch == surface->w * 4)
        pixels = KeepPixels(surface->w, surface->h, static_cast<const std::uint32_t*>(surface->pixels));
    TextureCache::Entry run{texture, surface->w, surface->h, pixels};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &_runs.Insert(key, run);
}

void SdlRenderer::DrawRun(const TextureCache::Entry& run, engine::Color color, engine::Vec2 topLeft) {
    // Whole pixels keep glyph edges crisp.
    SDL_FRect dst{std::round(topLeft.x), std::round(topLeft.y), float(run.width), float(run.height)};
    Blit({run.texture, run.pixels.get()}, {0, 0, run.width, run.height}, dst, color, 0, {});
}

void SdlRenderer::DrawText(const engine::TextStyle& style, std::string_view utf8, engine::Vec2 topLeft) {
    if (utf8.empty() || ClippedAway()) return;
    int size = FontLibrary::PixelSize(style.size);
    int outline = FontLibrary::OutlinePixels(style.outlineWidth);
    if (outline > 0) {
        // The outlined face draws the rim; the plain face goes on top, inset by the rim width.
        if (style.outlineColor.a > 0)
            if (const auto* rim = Run(style.font, size, outline, utf8)) DrawRun(*rim, style.outlineColor, topLeft);
        // With a rim of 2 at 10, 10 the fill goes to 12, 12. The shift also applies when the rim
        // is fully transparent, so the text does not move while an outline fades.
        topLeft = topLeft + engine::Vec2{static_cast<float>(outline), static_cast<float>(outline)};
    }
    // Checked only after the rim, so text with a transparent fill still shows its outline.
    if (style.color.a == 0) return;
    if (const auto* fill = Run(style.font, size, 0, utf8)) DrawRun(*fill, style.color, topLeft);
}

// The stack keeps fractions and only the rectangle given to SDL is rounded, so nested clips do not
// add up rounding errors.
void SdlRenderer::ApplyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    SDL_Rect clip = ToPixels(_clips.back());
    SDL_RenderSetClipRect(_renderer, &clip);
}

// A clip can only narrow the one around it: 50 to 150 pushed inside 0 to 100 leaves 50 to 100. The
// outermost is cut to the output, and each push needs its PopClip.
void SdlRenderer::PushClip(const engine::Rect& rect) {
    auto size = OutputSize();
    engine::Rect outer = _clips.empty() ? engine::Rect{0, 0, size.x, size.y} : _clips.back();
    _clips.push_back(Intersect(outer, rect));
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (_clips.empty()) return;
    _clips.pop_back();
    ApplyClip();
}

void SdlRenderer::EndFrame() {
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (_surface) {
        // SDL may still hold batched draws; they have to reach the surface before ReadPixels looks
        // at it.
        SDL_RenderFlush(_renderer);
        return;
    }
    // Read before presenting, because the back buffer's content is undefined afterwards. A failed
    // read empties _lastFrame, which ReadPixels reports as false.
    if (_keepPixels) {
        auto size = OutputSize();
        _lastWidth = static_cast<int>(size.x);
        _lastHeight = static_cast<int>(size.y);
        _lastFrame.resize(static_cast<std::size_t>(_lastWidth) * _lastHeight * 4);
        if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, _lastFrame.data(), _lastWidth * 4) != 0)
            _lastFrame.clear();
    }
    SDL_RenderPresent(_renderer);
}

// An offscreen renderer converts its surface directly. A window gives the frame EndFrame last
// kept, and without one the arguments stay untouched.
bool SdlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (_surface) {
        width = _surface->w;
        height = _surface->h;
        rgba.resize(static_cast<std::size_t>(width) * height * 4);
        return SDL_ConvertPixels(width, height, _surface->format->format, _surface->pixels, _surface->pitch,
                                 SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
    }
    if (_lastFrame.empty()) return false;
    rgba = _lastFrame;
    width = _lastWidth;
    height = _lastHeight;
    return true;
}

}  // namespace platform
