#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"

namespace engine {

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (sprite.IsValid()) GetTransform().SetSize(sprite.Size());
}

float Image::PreferredSize(int axis) const {
    if (!sprite.IsValid()) return 0;
    return axis == 0 ? sprite.Size().x : sprite.Size().y;
}

Rect Image::DrawRect() const {
    Rect r = GetTransform().WorldRect();
    if (!preserveAspect || type == ImageType::Sliced || !sprite.IsValid() || r.w <= 0 || r.h <= 0) return r;
    // Fit the sprite's shape inside the rectangle, anchored where the pivot is.
    Vec2 pivot = GetTransform().Pivot();
    float spriteAspect = sprite.rect.w / sprite.rect.h;
    if (spriteAspect > r.w / r.h) {
        float h = r.w / spriteAspect;
        return {r.x, r.y + (r.h - h) * (1 - pivot.y), r.w, h};
    }
    float w = r.h * spriteAspect;
    return {r.x + (r.w - w) * pivot.x, r.y, w, r.h};
}

void Image::DrawUnit(RenderContext& ctx, Rect rect, Color tint, float u0, float v0, float u1, float v1) const {
    Rect dst{rect.x + u0 * rect.w, rect.y + (1 - v1) * rect.h, (u1 - u0) * rect.w, (v1 - v0) * rect.h};
    const Rect& s = sprite.rect;
    Rect src{s.x + u0 * s.w, s.y + (1 - v1) * s.h, (u1 - u0) * s.w, (v1 - v0) * s.h};
    DrawTexture(ctx, sprite.IsValid() ? sprite.texture : -1, src, dst, tint);
}

void Image::DrawSliced(RenderContext& ctx, Rect rect, Color tint) const {
    const SpriteBorders& b = sprite.borders;
    Vec2 scale = GetTransform().WorldScale();
    float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 1;
    float left = b.left / ppu * scale.x, right = b.right / ppu * scale.x;
    float top = b.top / ppu * scale.y, bottom = b.bottom / ppu * scale.y;
    // Borders wider than the rectangle shrink together, as the art would look squeezed.
    if (left + right > rect.w && left + right > 0) {
        float f = rect.w / (left + right);
        left *= f;
        right *= f;
    }
    if (top + bottom > rect.h && top + bottom > 0) {
        float f = rect.h / (top + bottom);
        top *= f;
        bottom *= f;
    }
    const Rect& s = sprite.rect;
    float dx[4] = {rect.x, rect.x + left, rect.x + rect.w - right, rect.x + rect.w};
    float dy[4] = {rect.y, rect.y + top, rect.y + rect.h - bottom, rect.y + rect.h};
    float sx[4] = {s.x, s.x + b.left, s.x + s.w - b.right, s.x + s.w};
    float sy[4] = {s.y, s.y + b.top, s.y + s.h - b.bottom, s.y + s.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            DrawTexture(ctx, sprite.texture, src, dst, tint);
        }
    }
}

// The filled part is swept around the centre from the origin's edge. Whole quarters are drawn
// as one piece each; the quarter the sweep ends in is drawn as thin strips under the cut line,
// since the renderer draws only rectangles.
void Image::DrawRadial(RenderContext& ctx, Rect rect, Color tint) const {
    static constexpr Vec2 rays[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
    auto turn = [this](Vec2 r) { return fillClockwise ? Vec2{r.y, -r.x} : Vec2{-r.y, r.x}; };
    Vec2 from = rays[std::clamp(fillOrigin, 0, 3)];
    float quarters = _fillAmount * 4;
    // A part of a quarter: a along `from`, b along the next ray, both 0..1 from the centre out.
    auto part = [&](Vec2 ra, Vec2 rb, float a0, float a1, float b0, float b1) {
        auto at = [&](float a, float b) {
            return Vec2{0.5f + 0.5f * (a * ra.x + b * rb.x), 0.5f + 0.5f * (a * ra.y + b * rb.y)};
        };
        Vec2 p = at(a0, b0), q = at(a1, b1);
        DrawUnit(ctx, rect, tint, std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
    };
    for (int k = 0; k < 4 && quarters > k; ++k) {
        Vec2 next = turn(from);
        float share = std::min(1.0f, quarters - k);
        if (share >= 1) {
            part(from, next, 0, 1, 0, 1);
        } else {
            float angle = share * std::numbers::pi_v<float> / 2;
            // Shallow cuts are sliced along the first ray, steep ones along the second, so the
            // strips stay short where the line crosses them.
            bool shallow = angle <= std::numbers::pi_v<float> / 4;
            float slope = shallow ? std::tan(angle) : 1 / std::tan(angle);
            Vec2 axis = shallow ? from : next;
            bool across = axis.x != 0;
            float half = across ? rect.w / 2 : rect.h / 2;
            float centre = across ? rect.x + rect.w / 2 : rect.y + rect.h / 2;
            float sign = across ? axis.x : -axis.y;  // the screen's y grows downwards
            int strips = std::clamp(static_cast<int>(std::ceil(half / 2)), 1, 64);
            // Strip edges on whole pixels, so each strip is as wide as the next.
            auto edge = [&](int i) {
                if (i <= 0 || half <= 0) return 0.0f;
                if (i >= strips) return 1.0f;
                float px = std::round(centre + sign * half * static_cast<float>(i) / strips);
                return std::clamp((px - centre) * sign / half, 0.0f, 1.0f);
            };
            for (int i = 0; i < strips; ++i) {
                float s0 = edge(i), s1 = edge(i + 1), mid = (s0 + s1) / 2;
                if (s1 <= s0) continue;
                if (shallow)
                    part(from, next, s0, s1, 0, std::min(1.0f, mid * slope));
                else
                    part(from, next, std::min(1.0f, mid * slope), 1, s0, s1);
            }
        }
        from = next;
    }
}

void Image::OnRender(RenderContext& ctx) {
    Color tint = DrawColor(ctx);
    if (tint.a == 0) return;
    Rect rect = DrawRect();
    if (rect.w <= 0 || rect.h <= 0) return;
    if (type == ImageType::Sliced && sprite.IsValid() && sprite.borders.Any()) {
        DrawSliced(ctx, rect, tint);
        return;
    }
    if (type != ImageType::Filled) {
        DrawUnit(ctx, rect, tint, 0, 0, 1, 1);
        return;
    }
    if (_fillAmount <= 0) return;
    float f = _fillAmount;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1)
                DrawUnit(ctx, rect, tint, 1 - f, 0, 1, 1);
            else
                DrawUnit(ctx, rect, tint, 0, 0, f, 1);
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1)
                DrawUnit(ctx, rect, tint, 0, 1 - f, 1, 1);
            else
                DrawUnit(ctx, rect, tint, 0, 0, 1, f);
            break;
        case FillMethod::Radial360: DrawRadial(ctx, rect, tint); break;
    }
}

}  // namespace engine
