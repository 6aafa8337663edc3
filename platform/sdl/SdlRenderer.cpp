/*
 * Draws sprites, rectangles and text with SDL, either into a window or offscreen into a surface it
 * owns. Sprites and text both end in Blit, which writes texels straight to the offscreen surface
 * where it can and otherwise uses SDL render copies. Text is rendered once as white runs kept in
 * _runs, and prepared copies of texels are kept in _copies. Direct writes to the surface come
 * after SDL_RenderFlush, or drawing still queued in the renderer would land on top of them.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace platform {
namespace {

SDL_Rect ToPixels(const engine::Rect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rectangles that do not overlap give a width or height of 0, which ClippedAway recognises.
engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Raw bytes rather than text: a key is made for every draw.
std::string CopyKey(char kind, const SoftPixels& pixels, const SDL_Rect& src, engine::Color tint) {
    // The kind letter keeps the tinted, encoded and premultiplied copies apart in the one cache
    // they share. The serial stands for the pixels, because an address could be reused once its
    // owner is freed.
    const int fields[] = {src.x, src.y, src.w, src.h};
    const std::uint8_t channels[] = {tint.r, tint.g, tint.b, tint.a};
    std::string key(1 + sizeof pixels.serial + sizeof fields + sizeof channels, kind);
    std::memcpy(&key[1], &pixels.serial, sizeof pixels.serial);
    std::memcpy(&key[1 + sizeof pixels.serial], fields, sizeof fields);
    std::memcpy(&key[1 + sizeof pixels.serial + sizeof fields], channels, sizeof channels);
    return key;
}

// The same arithmetic as SDL's own modulation, so the picture does not depend on the path.
std::vector<std::uint32_t> Tinted(const SoftPixels& pixels, const SDL_Rect& region, engine::Color tint) {
    // The region must lie inside the picture, as rows are indexed without a check; callers
    // intersect or compare with the bounds first.
    std::vector<std::uint32_t> tinted(static_cast<std::size_t>(region.w) * region.h);
    const std::uint32_t r = tint.r, g = tint.g, b = tint.b, a = tint.a;
    const bool plain = tint == engine::Color{255, 255, 255, 255};
    for (int y = 0; y < region.h; ++y) {
        const std::uint32_t* in = &pixels.argb[static_cast<std::size_t>(region.y + y) * pixels.width + region.x];
        std::uint32_t* out = &tinted[static_cast<std::size_t>(y) * region.w];
        if (plain) {
            std::memcpy(out, in, static_cast<std::size_t>(region.w) * 4);
            continue;
        }
        for (int x = 0; x < region.w; ++x) {
            std::uint32_t p = in[x];
            // Each channel is multiplied and cut down, not rounded: 200 under a tint of 128 is
            // 25600 / 255 = 100.
            out[x] = ((p >> 24) * a / 255) << 24 | ((p >> 16 & 0xff) * r / 255) << 16 |
                     ((p >> 8 & 0xff) * g / 255) << 8 | (p & 0xff) * b / 255;
        }
    }
    return tinted;
}

// a * b / 255, rounded, on the two 8-bit lanes of 0x00ff00ff. The per-texel helpers are forced
// inline: called out of the blit's inner loop they cost about as much as the work itself.
[[gnu::always_inline]] inline std::uint32_t MulLanes(std::uint32_t lanes, std::uint32_t b) {
    // Each lane reaches at most 255 * 255 + 128 = 65153, so nothing carries into its neighbour.
    // Adding the high byte back turns the division by 256 into one by 255: 128 * 128 + 128 =
    // 16512, plus 64, shifted by 8, is 64.
    std::uint32_t x = (lanes & 0xff00ff) * b + 0x800080;
    return ((x + ((x >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
}

// Premultiplied, so bilinear filtering does not pull colour out of transparent texels.
std::vector<std::uint32_t> Premultiplied(std::vector<std::uint32_t> texels) {
    for (auto& p : texels) {
        std::uint32_t a = p >> 24;
        // p >> 8 puts alpha and green into the lanes; the mask keeps green alone, and alpha goes
        // back unscaled. Red and blue are done together by the second call.
        p = a << 24 | (MulLanes(p >> 8, a) & 0xff) << 8 | MulLanes(p, a);
    }
    return texels;
}

// Four texels weighed by their share of the sample (fx, fy in 0..256 towards the second).
[[gnu::always_inline]] inline std::uint32_t Bilinear(const std::uint32_t* t, int right, int down, std::uint32_t fx,
                                                     std::uint32_t fy) {
    std::uint32_t p = t[0], q = t[right], r = t[down], s = t[down + right];
    if ((p | q | r | s) == 0) return 0;
    // The weights below add up to 256, so four equal texels would give the same texel back; the
    // shortcut changes nothing in the result.
    if (p == q && p == r && p == s) return p;
    // With fx = 64 and fy = 128 the weights are ws = 32, wr = 96, wq = 32 and wp = 96. A lane then
    // holds at most 255 * 256, which still fits its 16 bits.
    std::uint32_t ws = fx * fy >> 8, wr = fy - ws, wq = fx - ws, wp = 256 - fx - fy + ws;
    std::uint32_t rb = ((p & 0xff00ff) * wp + (q & 0xff00ff) * wq + (r & 0xff00ff) * wr + (s & 0xff00ff) * ws) >> 8;
    std::uint32_t ag =
        ((p >> 8 & 0xff00ff) * wp + (q >> 8 & 0xff00ff) * wq + (r >> 8 & 0xff00ff) * wr + (s >> 8 & 0xff00ff) * ws) >>
        8;
    return (ag & 0xff00ff) << 8 | (rb & 0xff00ff);
}

// How much of a pixel whose centre lies at q (16.16, in the unrotated rectangle of `size`
// 16.16 pixels) the rectangle covers, 0..256: edges are smoothed over one output pixel.
std::uint32_t Coverage(std::int64_t q, std::int64_t size) {
    // The nearer of the two opposite edges decides. A centre exactly on an edge (q = 0) gives 128,
    // half a pixel inside gives 256, and half a pixel outside gives 0.
    std::int64_t inside = std::min(q, size - q) + 32768;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(inside, 0, 65536) >> 8);
}

// Draws premultiplied w x h texels into dst, scaled and rotated clockwise by `degrees` around
// `pivot`, filtered bilinearly, tinted and blended over the target within `clip`. The tint is
// applied here rather than baked into a copy, since fades and colour tweens change it every frame. SDL's own rotation
// allocates and fills a whole rotated image on every draw, several times slower, and its
// blended scaling picks the nearest texel.
void TransformedBlit(const std::uint32_t* texels, int w, int h, const SDL_FRect& dst, SDL_FPoint pivot, float degrees,
                     engine::Color tint, SDL_Surface* target, const SDL_Rect& clip) {
    const double radians = degrees * M_PI / 180, c = std::cos(radians), s = std::sin(radians);
    const double cx = dst.x + pivot.x, cy = dst.y + pivot.y;
    // The four rotated corners give the box of output pixels to visit, which is then cut to the
    // clip.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto [qx, qy] :
         {std::pair{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x, dst.y + dst.h}, {dst.x + dst.w, dst.y + dst.h}}) {
        double px = cx + c * (qx - cx) - s * (qy - cy), py = cy + s * (qx - cx) + c * (qy - cy);
        x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
    }
    // Beyond these bounds nothing sensible is drawn, and within them the fixed point stays in range.
    constexpr float far = 1e6f;
    if (!std::isfinite(x0 + y0 + x1 + y1) || dst.w > far || dst.h > far || std::abs(dst.x) > far ||
        std::abs(dst.y) > far)
        return;
    const int left = std::max(clip.x, static_cast<int>(std::floor(x0)));
    const int right = std::min(clip.x + clip.w, static_cast<int>(std::ceil(x1)));
    const int top = std::max(clip.y, static_cast<int>(std::floor(y0)));
    const int bottom = std::min(clip.y + clip.h, static_cast<int>(std::ceil(y1)));
    if (left >= right || top >= bottom) return;
    // Positions are 16.16 fixed point: q in the unrotated rectangle, u/v in texels.
    constexpr double one = 65536;
    // Texels per output pixel. The division needs a target size above zero, which DrawSprite
    // checks before drawing.
    const double scaleX = w / dst.w, scaleY = h / dst.h;
    // The inverse rotation of one step to the right: moving a pixel along a row moves q by (c,
    // -s), so the loops need no trigonometry per pixel.
    const auto qxStep = static_cast<std::int64_t>(c * one), qyStep = static_cast<std::int64_t>(-s * one);
    const auto uStep = static_cast<std::int64_t>(c * scaleX * one);
    const auto vStep = static_cast<std::int64_t>(-s * scaleY * one);
    const auto width = static_cast<std::int64_t>(dst.w * one), height = static_cast<std::int64_t>(dst.h * one);
    // The centre of the last texel. A bilinear sample also reads the next texel, so the fast loop
    // must stay below these values.
    const std::int64_t maxU = static_cast<std::int64_t>(w - 1) << 16, maxV = static_cast<std::int64_t>(h - 1) << 16;
    // Narrows [first, last) to the x at which value + step * (x - origin) lies in [lo, hi).
    auto narrow = [](double& first, double& last, int origin, double value, double step, double lo, double hi) {
        // The value is the same along the whole row, so the range is kept whole or emptied.
        // Without rotation this is the case for qyStep and vStep.
        if (step == 0) {
            if (value < lo || value >= hi) last = first;
            return;
        }
        // A negative step crosses hi before lo, hence the min and max of the two crossings.
        double a = origin + (lo - value) / step, b = origin + (hi - value) / step;
        first = std::max(first, std::min(a, b)), last = std::min(last, std::max(a, b));
    };
    // A premultiplied tint: colour lanes scale by colour times opacity.
    const bool faded = tint.a < 255, coloured = tint.r < 255 || tint.g < 255 || tint.b < 255;
    const std::uint32_t ta = tint.a, tr = tint.r * ta / 255, tg = tint.g * ta / 255, tb = tint.b * ta / 255;
    // Colour and opacity together need a factor per channel; opacity alone scales both lane pairs
    // by the same one.
    auto blend = [&](std::uint32_t * pixel, std::uint32_t p) __attribute__((always_inline)) {
        if (coloured)
            p = (MulLanes(p >> 8, ta) & 0xff0000) << 8 | (MulLanes(p >> 16, tr) & 0xff) << 16 |
                (MulLanes(p >> 8, tg) & 0xff) << 8 | (MulLanes(p, tb) & 0xff);
        else if (faded)
            p = MulLanes(p >> 8, ta) << 8 | MulLanes(p, ta);
        // Source over target for premultiplied colour: the target keeps 255 - a parts of 255.
        // Opaque texels simply replace it, and transparent ones leave it untouched.
        std::uint32_t a = p >> 24, d = *pixel, keep = 255 - a;
        if (a != 0) *pixel = a == 255 ? p : p + (MulLanes(d >> 8, keep) << 8 | MulLanes(d, keep));
    };
    for (int y = top; y < bottom; ++y) {
        // The first pixel centre of the row, mapped back into the unrotated rectangle, then
        // into texels, whose centres sit half a texel in.
        double px = left + 0.5 - cx, py = y + 0.5 - cy;
        auto qx = static_cast<std::int64_t>((cx + c * px + s * py - dst.x) * one);
        auto qy = static_cast<std::int64_t>((cy - s * px + c * py - dst.y) * one);
        // Drawn at its own size, the first pixel centre has qx = 32768 and so u = 0: exactly the
        // first texel, with no blending into the second.
        auto u = static_cast<std::int64_t>(qx * scaleX) - 32768, v = static_cast<std::int64_t>(qy * scaleY) - 32768;
        auto at = [&](int x) {
            return std::tuple{qx + qxStep * (x - left), qy + qyStep * (x - left), u + uStep * (x - left),
                              v + vStep * (x - left)};
        };
        // Pixels whose centres fall within half a pixel of the rectangle are touched; inside
        // that, away from its edges and the outer texels, no coverage or clamping is needed.
        double first = left, last = right;
        narrow(first, last, left, qx, qxStep, -32768, width + 32768);
        narrow(first, last, left, qy, qyStep, -32768, height + 32768);
        // Rounding outwards can only add pixels, and edge skips those with no coverage.
        const int begin = std::max(left, static_cast<int>(std::floor(first)));
        const int end = std::min(right, static_cast<int>(std::ceil(last)));
        narrow(first, last, left, qx, qxStep, 32768, width - 32768);
        narrow(first, last, left, qy, qyStep, 32768, height - 32768);
        narrow(first, last, left, u, uStep, 0, maxU);
        narrow(first, last, left, v, vStep, 0, maxV);
        // Rounded inwards this time, since a pixel wrongly counted as interior would skip the
        // coverage and clamping it needs.
        int innerBegin = std::clamp(static_cast<int>(std::ceil(first)), begin, end);
        int innerEnd = std::clamp(static_cast<int>(std::floor(last)), innerBegin, end);
        // Repeats the limits in the fixed point that the drawing loop uses, because narrow worked
        // in doubles. Positions change linearly along a row, so when both ends pass, the pixels
        // between them do too, and the fast loop cannot read outside the texels.
        auto interior = [&](int x) {
            auto [qxx, qyy, uu, vv] = at(x);
            return qxx >= 32768 && qxx <= width - 32768 && qyy >= 32768 && qyy <= height - 32768 && uu >= 0 &&
                   uu < maxU && vv >= 0 && vv < maxV;
        };
        while (innerBegin < innerEnd && !interior(innerBegin)) ++innerBegin;
        while (innerEnd > innerBegin && !interior(innerEnd - 1)) --innerEnd;
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                     static_cast<std::size_t>(y) * target->pitch);
        auto edge = [&](int x) {
            auto [qxx, qyy, uu, vv] = at(x);
            // The two directions multiply: a corner covered 128 across and 128 down gets 64 of
            // 256.
            std::uint32_t cover = Coverage(qxx, width) * Coverage(qyy, height) >> 8;
            if (cover == 0) return;
            // Beyond the outer texel centres the edge texels hold.
            uu = std::clamp(uu, std::int64_t{0}, maxU), vv = std::clamp(vv, std::int64_t{0}, maxV);
            const std::uint32_t* t = texels + (vv >> 16) * w + (uu >> 16);
            auto fx = static_cast<std::uint32_t>(uu >> 8 & 0xff), fy = static_cast<std::uint32_t>(vv >> 8 & 0xff);
            // On the last column or row the offset is 0, so the sample reads the same texel again
            // instead of one past the end.
            std::uint32_t p = Bilinear(t, uu < maxU ? 1 : 0, vv < maxV ? w : 0, fx, fy);
            // Alpha is scaled along with the colours, which keeps the texel premultiplied.
            if (cover < 256) p = ((p >> 8 & 0xff00ff) * cover & 0xff00ff00) | ((p & 0xff00ff) * cover >> 8 & 0xff00ff);
            blend(&row[x], p);
        };
        for (int x = begin; x < innerBegin; ++x) edge(x);
        // From here u and v advance by adding whole steps, which gives the same integers as
        // calling at for each x.
        auto [qxx, qyy, uu, vv] = at(innerBegin);
        for (int x = innerBegin; x < innerEnd; ++x, uu += uStep, vv += vStep) {
            const std::uint32_t* t = texels + (vv >> 16) * w + (uu >> 16);
            auto fx = static_cast<std::uint32_t>(uu >> 8 & 0xff), fy = static_cast<std::uint32_t>(vv >> 8 & 0xff);
            blend(&row[x], Bilinear(t, 1, w, fx, fy));
        }
        for (int x = innerEnd; x < end; ++x) edge(x);
    }
}

}  // namespace

base::ErrorOr<std::unique_ptr<SdlRenderer>> SdlRenderer::ForWindow(SDL_Window* window) {
    bool accelerated = true;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        spdlog::info("no hardware renderer ({}); drawing in software", SDL_GetError());
        accelerated = false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) return base::Error{std::string("cannot create a renderer: ") + SDL_GetError()};
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        // The driver's own flag replaces the guess. It matters beyond logging: KeepPixels keeps
        // texels in memory only when the renderer is not accelerated.
        accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        spdlog::info("renderer: {}", info.name);
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, accelerated));
}

base::ErrorOr<std::unique_ptr<SdlRenderer>> SdlRenderer::Offscreen(int width, int height) {
    // The same 32-bit layout as SoftPixels, so TransformedBlit can write its words straight into
    // the surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return base::Error{std::string("cannot create an offscreen surface: ") + SDL_GetError()};
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return base::Error{std::string("cannot create a software renderer: ") + SDL_GetError()};
    }
    // Both objects now belong to the SdlRenderer, whose destructor destroys the renderer before
    // the surface it draws on.
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, false));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool accelerated)
    : _renderer(renderer), _surface(surface), _accelerated(accelerated) {
    // SDL draws shapes without blending by default; FillRect needs this for translucent colours.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    // The caches are emptied while the renderer still exists, since SDL textures cannot outlive
    // the renderer that made them.
    _runs.Clear();
    _copies.Clear();
    for (auto& texture : _textures)
        if (texture.texture) SDL_DestroyTexture(texture.texture);
    SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

engine::Vec2 SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

int SdlRenderer::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0) return -1;
    // ARGB8888 is what the software blitters are fastest with.
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(width) * height * 4);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                      width * 4);
    // Offscreen, sprites are drawn from the texels alone.
    SDL_Texture* texture = nullptr;
    if (!_surface) {
        texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!texture) {
            spdlog::error("cannot create a {}x{} texture: {}", width, height, SDL_GetError());
            return -1;
        }
        SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    // The id handed out is the index into _textures, so entries must keep their place.
    _textures.push_back({texture, KeepPixels(width, height, argb.data(), width * 4)});
    return static_cast<int>(_textures.size()) - 1;
}

std::shared_ptr<const SoftPixels> SdlRenderer::KeepPixels(int width, int height, const std::uint8_t* argb, int pitch) {
    // Null pixels tell Blit to leave tinting to SDL's own modulation.
    if (_accelerated) return nullptr;
    auto pixels = std::make_shared<SoftPixels>();
    // A fresh serial keeps the cache keys of these pixels apart from those of earlier ones.
    pixels->serial = _nextSerial++;
    pixels->width = width;
    pixels->height = height;
    pixels->argb.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        std::memcpy(&pixels->argb[static_cast<std::size_t>(y) * width], argb + static_cast<std::size_t>(y) * pitch,
                    static_cast<std::size_t>(width) * 4);
    }
    return pixels;
}

SDL_Texture* SdlRenderer::TintedCopy(const SoftPixels& pixels, SDL_Rect& src, engine::Color tint) {
    SDL_Rect bounds{0, 0, pixels.width, pixels.height};
    // src goes in as a region of the picture and comes out as the region of the returned texture.
    // With no overlap the null makes Blit draw nothing.
    if (!SDL_IntersectRect(&src, &bounds, &src)) return nullptr;
    // Built before src is rewritten; afterwards, two regions of equal size would give the same
    // key.
    std::string key = CopyKey('t', pixels, src, tint);
    SDL_Rect region = src;
    src = {0, 0, region.w, region.h};  // the copy holds just the region
    if (const auto* copy = _copies.Find(key)) return copy->texture;
    auto tinted = Tinted(pixels, region, tint);
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, region.w, region.h);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, tinted.data(), region.w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return _copies.Insert(key, {texture, nullptr, region.w, region.h, nullptr}).texture;
}

SDL_Surface* SdlRenderer::EncodedCopy(const SoftPixels& pixels, const SDL_Rect& src, engine::Color tint) {
    std::string key = CopyKey('s', pixels, src, tint);
    if (const auto* copy = _copies.Find(key)) return copy->surface;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, src.w, src.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    auto tinted = Tinted(pixels, src, tint);
    for (int y = 0; y < src.h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                    &tinted[static_cast<std::size_t>(y) * src.w], static_cast<std::size_t>(src.w) * 4);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    // Run-length encoding lets the blitter step over transparent stretches. It is switched on
    // after the texels are in place, because an encoded surface cannot be written to directly.
    SDL_SetSurfaceRLE(surface, 1);
    return _copies.Insert(key, {nullptr, surface, src.w, src.h, nullptr}).surface;
}

const std::vector<std::uint32_t>* SdlRenderer::PremultipliedCopy(const SoftPixels& pixels, const SDL_Rect& src) {
    // The tint is left at its default in both the key and the copy, as TransformedBlit applies the
    // real one; a sprite that changes colour keeps using one copy.
    std::string key = CopyKey('p', pixels, src, {});
    if (const auto* copy = _copies.Find(key)) return copy->pixels ? &copy->pixels->argb : nullptr;
    auto copy = std::make_shared<SoftPixels>();
    copy->width = src.w;
    copy->height = src.h;
    copy->argb = Premultiplied(Tinted(pixels, src, {}));
    // The pointer leads into the cache entry; TransformToTarget finishes with it before the cache
    // is used again.
    return &_copies.Insert(key, {nullptr, nullptr, 0, 0, std::move(copy)}).pixels->argb;
}

bool SdlRenderer::BlitToTarget(const Source& source, const SDL_Rect& src, const SDL_FRect& dst, engine::Color tint) {
    // The renderer's own conversion of the destination, so both paths put texels on the same pixels.
    SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
    SDL_Rect bounds{0, 0, source.pixels->width, source.pixels->height}, inside{};
    // Only unscaled draws from wholly inside the picture qualify; for others, false sends Blit on
    // to TransformToTarget. The casts above cut off fractions, so a 32 wide source with dst.w =
    // 32.9 still counts as unscaled.
    if (at.w != src.w || at.h != src.h || !SDL_IntersectRect(&src, &bounds, &inside) || !SDL_RectEquals(&inside, &src))
        return false;
    SDL_Surface* copy = EncodedCopy(*source.pixels, src, tint);
    if (!copy) return false;
    SDL_RenderFlush(_renderer);  // what the renderer has queued goes underneath
    // The blit bypasses the renderer and with it the renderer's clip, so the surface needs the
    // current clip set on it each time.
    if (_clips.empty()) {
        SDL_SetClipRect(_surface, nullptr);
    } else {
        SDL_Rect clip = ToPixels(_clips.back());
        SDL_SetClipRect(_surface, &clip);
    }
    SDL_BlitSurface(copy, nullptr, _surface, &at);
    return true;
}

bool SdlRenderer::TransformToTarget(const SoftPixels& pixels, const SDL_Rect& src, const SDL_FRect& dst,
                                    engine::Color tint, float rotationDeg, engine::Vec2 pivot) {
    SDL_Rect bounds{0, 0, pixels.width, pixels.height}, inside{};
    if (!SDL_IntersectRect(&src, &bounds, &inside)) return true;  // no texels: nothing to draw
    const auto* texels = PremultipliedCopy(pixels, inside);
    if (!texels) return false;
    SDL_RenderFlush(_renderer);  // what the renderer has queued goes underneath
    // TransformedBlit writes to memory with this clip as its only bound, so it must stay within
    // the surface.
    SDL_Rect clip{0, 0, _surface->w, _surface->h};
    if (!_clips.empty()) {
        SDL_Rect inner = ToPixels(_clips.back());
        // True means handled, even with nothing visible, so that Blit does not try the next path.
        if (!SDL_IntersectRect(&clip, &inner, &clip)) return true;
    }
    if (SDL_MUSTLOCK(_surface)) SDL_LockSurface(_surface);
    // The pivot is a fraction of the target: 0.5, 0.5 on a target of 40 x 20 turns it around the
    // point 20, 10.
    TransformedBlit(texels->data(), inside.w, inside.h, dst, {pivot.x * dst.w, pivot.y * dst.h}, rotationDeg, tint,
                    _surface, clip);
    if (SDL_MUSTLOCK(_surface)) SDL_UnlockSurface(_surface);
    return true;
}

void SdlRenderer::Blit(const Source& source, SDL_Rect src, const SDL_FRect& dst, engine::Color tint, float rotationDeg,
                       engine::Vec2 pivot) {
    // Offscreen, the exact blit is tried first and the general transform second; whichever returns
    // true has dealt with the draw. A window renderer has no surface and goes straight to the
    // textures.
    if (_surface && source.pixels) {
        if (rotationDeg == 0 && BlitToTarget(source, src, dst, tint)) return;
        if (TransformToTarget(*source.pixels, src, dst, tint, rotationDeg, pivot)) return;
    }
    SDL_Texture* texture = source.texture;
    bool plain = tint == engine::Color{255, 255, 255, 255};
    // The copy already carries the tint, so plain is set to keep the modulation below from
    // applying it twice.
    if (!plain && source.pixels) {
        texture = TintedCopy(*source.pixels, src, tint);
        plain = true;
    }
    if (!texture) return;
    // Modulation stays on a texture between draws, so it is written each time, back to 255 for a
    // plain one.
    SDL_SetTextureColorMod(texture, plain ? 255 : tint.r, plain ? 255 : tint.g, plain ? 255 : tint.b);
    SDL_SetTextureAlphaMod(texture, plain ? 255 : tint.a);
    if (rotationDeg == 0) {
        SDL_RenderCopyF(_renderer, texture, &src, &dst);
    } else {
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
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
}

// Testing the top entry is enough, because PushClip intersects each clip with the one beneath it.
bool SdlRenderer::ClippedAway() const { return !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0); }

void SdlRenderer::DrawSprite(const engine::SpriteDraw& sprite) {
    // An id outside the range draws nothing, including the -1 that CreateTexture returns on
    // failure.
    if (sprite.texture < 0 || sprite.texture >= static_cast<int>(_textures.size())) return;
    if (sprite.tint.a == 0 || sprite.dst.w <= 0 || sprite.dst.h <= 0 || ClippedAway()) return;
    const auto& texture = _textures[sprite.texture];
    SDL_FRect dst{sprite.dst.x, sprite.dst.y, sprite.dst.w, sprite.dst.h};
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

const TextureCache::Entry* SdlRenderer::Run(const std::string& font, int pixelSize, int outline,
                                            std::string_view utf8) {
    std::string key = font;
    // The NUL bytes keep the fields apart; without them, size 1 with outline 12 and size 11 with
    // outline 2 would share a key.
    key += '\0' + std::to_string(pixelSize) + '\0' + std::to_string(outline) + '\0';
    key += utf8;
    if (const auto* run = _runs.Find(key)) return run;
    TTF_Font* face = _fonts.Open(font, pixelSize, outline);
    if (!face) return nullptr;
    // Runs are white; the colour is applied when drawing, so fades and colour tweens reuse them.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    // SDL accepts null here, so a failed render needs no branch of its own.
    SDL_FreeSurface(rendered);
    if (!surface) return nullptr;
    // Offscreen, runs are blitted from encoded copies of their texels and need no texture.
    SDL_Texture* texture = _surface ? nullptr : SDL_CreateTextureFromSurface(_renderer, surface);
    // Copies the texels row by row, so the surface can be freed below.
    auto pixels = KeepPixels(surface->w, surface->h, static_cast<const std::uint8_t*>(surface->pixels), surface->pitch);
    TextureCache::Entry run{texture, nullptr, surface->w, surface->h, pixels};
    SDL_FreeSurface(surface);
    // Hardware runs have only a texture, offscreen runs only pixels, and software window runs
    // normally both. With neither, there is nothing to draw from.
    if (!texture && !pixels) return nullptr;
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &_runs.Insert(key, run);
}

void SdlRenderer::DrawRun(const TextureCache::Entry& run, engine::Color color, engine::Vec2 topLeft, float stretch) {
    // Whole pixels keep glyph edges crisp.
    SDL_FRect dst{std::round(topLeft.x), std::round(topLeft.y), run.width * stretch, run.height * stretch};
    Blit({run.texture, run.pixels.get()}, {0, 0, run.width, run.height}, dst, color, 0, {});
}

void SdlRenderer::DrawText(const engine::TextStyle& style, std::string_view utf8, engine::Vec2 topLeft) {
    // The negated test also refuses a NaN stretch.
    if (utf8.empty() || ClippedAway() || !(style.stretch > 0)) return;
    int size = FontLibrary::PixelSize(style.size);
    int outline = FontLibrary::OutlinePixels(style.outlineWidth);
    if (outline > 0) {
        // The outlined face draws the rim; the plain face goes on top, inset by the rim width.
        if (style.outlineColor.a > 0)
            if (const auto* rim = Run(style.font, size, outline, utf8))
                DrawRun(*rim, style.outlineColor, topLeft, style.stretch);
        // An outline of 2 at stretch 1.5 moves the fill 3 pixels right and down. The shift is made
        // even when the rim is invisible, so text does not jump as its rim fades.
        topLeft = topLeft + engine::Vec2{1, 1} * (static_cast<float>(outline) * style.stretch);
    }
    if (style.color.a == 0) return;
    if (const auto* fill = Run(style.font, size, 0, utf8)) DrawRun(*fill, style.color, topLeft, style.stretch);
}

void SdlRenderer::ApplyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    SDL_Rect clip = ToPixels(_clips.back());
    SDL_RenderSetClipRect(_renderer, &clip);
}

void SdlRenderer::PushClip(const engine::Rect& rect) {
    auto size = OutputSize();
    // The first clip is bounded by the output and later ones by the clip around them, so a nested
    // clip can narrow the area but not widen it.
    engine::Rect outer = _clips.empty() ? engine::Rect{0, 0, size.x, size.y} : _clips.back();
    _clips.push_back(Intersect(outer, rect));
    ApplyClip();
}

void SdlRenderer::PopClip() {
    // A pop with nothing pushed is ignored; otherwise the enclosing clip takes effect again.
    if (_clips.empty()) return;
    _clips.pop_back();
    ApplyClip();
}

void SdlRenderer::EndFrame() {
    // Clips left on the stack do not carry over into the next frame.
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    // There is nothing to present offscreen; the flush carries queued drawing into the surface
    // that ReadPixels reads.
    if (_surface) {
        SDL_RenderFlush(_renderer);
        return;
    }
    if (_keepPixels) {
        auto size = OutputSize();
        _lastWidth = static_cast<int>(size.x);
        _lastHeight = static_cast<int>(size.y);
        _lastFrame.resize(static_cast<std::size_t>(_lastWidth) * _lastHeight * 4);
        // Read before presenting, since the back buffer's contents are undefined afterwards. A
        // failed read empties the buffer, so ReadPixels returns false instead of giving an older
        // frame.
        if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, _lastFrame.data(), _lastWidth * 4) != 0)
            _lastFrame.clear();
    }
    SDL_RenderPresent(_renderer);
}

bool SdlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (_surface) {
        width = _surface->w;
        height = _surface->h;
        rgba.resize(static_cast<std::size_t>(width) * height * 4);
        return SDL_ConvertPixels(width, height, _surface->format->format, _surface->pixels, _surface->pitch,
                                 SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
    }
    // With a window, only a frame kept by EndFrame can be returned, so this stays false until one
    // has ended with _keepPixels set.
    if (_lastFrame.empty()) return false;
    rgba = _lastFrame;
    width = _lastWidth;
    height = _lastHeight;
    return true;
}

}  // namespace platform
