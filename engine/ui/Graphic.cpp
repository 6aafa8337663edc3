#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace engine {

Color Multiply(Color a, Color b) {
    auto mul = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
    return {mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

void Graphic::SetAlpha(float alpha) {
    _color.a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
}

bool Graphic::HitTest(Vec2 worldPoint) const { return GetTransform().ContainsWorldPoint(worldPoint); }

Color Graphic::DrawColor(const RenderContext& ctx) const { return ctx.Tint(Multiply(_color, _stateTint)); }

void Graphic::DrawTexture(RenderContext& ctx, int texture, Rect src, Rect dst, Color tint) const {
    if (dst.w <= 0 || dst.h <= 0 || tint.a == 0) return;
    const RectTransform& t = GetTransform();
    SpriteDraw draw{texture, src, dst, tint, -t.WorldRotation(), {0.5f, 0.5f}};
    if (draw.rotationDeg == 0) {
        // Unturned pieces meet on whole pixels: fractional edges land on either side of a pixel
        // and leave seams between the pieces of a sliced or filled image.
        float x0 = std::round(dst.x), y0 = std::round(dst.y);
        draw.dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
        if (draw.dst.w <= 0 || draw.dst.h <= 0) return;
    } else {
        // Every piece turns around the object's pivot, wherever the piece lies.
        Vec2 p = t.WorldPosition();
        draw.pivot = {(p.x - dst.x) / dst.w, (p.y - dst.y) / dst.h};
    }
    if (texture < 0)
        ctx.renderer.FillRect(draw.dst, tint);
    else
        ctx.renderer.DrawSprite(draw);
}

}  // namespace engine
