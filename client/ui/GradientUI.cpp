/*
 * Draws a text component's lines with a vertical gradient in place of the text's own drawing.
 * Enabling saves the text's alpha and sets it to zero, rendering uses the saved alpha, and
 * disabling puts it back. Each line is drawn once per band, with the clip letting through only
 * that band's slice.
 */
#include "client/ui/GradientUI.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RenderContext.h"
#include "engine/Tweens.h"

void GradientUI::ChangeColor(engine::Color top, engine::Color bottom) {
    topColor = top;
    bottomColor = bottom;
}

engine::Color GradientUI::TopEdge() const {
    // At Offset 0.5 the factor is 1 and the edge is pure topColor; at 0 it is 0.5, halfway to
    // bottomColor.
    return engine::Tweens::Lerp(bottomColor, topColor, std::clamp(Offset + 0.5f, 0.0f, 1.0f));
}

engine::Color GradientUI::BottomEdge() const {
    // At Offset 0.5 the factor is 1 and gives pure bottomColor; at 1 it is 0.5, and from 1.5 up
    // the edge equals topColor.
    return engine::Tweens::Lerp(topColor, bottomColor, std::clamp(1.5f - Offset, 0.0f, 1.0f));
}

// The text's own single-colour drawing is switched off by its alpha while the gradient draws it.
void GradientUI::OnEnable() {
    _text = GetComponent<engine::Text>();
    if (!_text) return;
    engine::Color c = _text->GetColor();
    _textAlpha = c.a;
    c.a = 0;
    _text->SetColor(c);
}

// Only the alpha is restored, so a change to the text's red, green or blue while enabled survives,
// but a change to its alpha is overwritten.
void GradientUI::OnDisable() {
    if (!_text) return;
    engine::Color c = _text->GetColor();
    c.a = _textAlpha;
    _text->SetColor(c);
}

void GradientUI::OnRender(engine::RenderContext& ctx) {
    if (!_text || _text->text.empty()) return;
    const auto& t = GetTransform();
    engine::Rect r = t.WorldRect();
    engine::Vec2 scale = t.WorldScale();
    engine::Vec2 box = t.Size();
    engine::TextStyle style{_text->font,
                            _text->ResolvedSize() * scale.y,
                            {},
                            _text->outlineWidth * scale.y,
                            ctx.Tint(_text->outlineColor)};
    auto lines = _text->Lines();
    std::vector<float> widths;
    float lineHeight = 0;
    for (const auto& line : lines) {
        // An empty line is measured as a space, so text made only of blank lines still has a
        // height.
        engine::Vec2 m = ctx.renderer.MeasureText(style, line.empty() ? std::string_view(" ") : std::string_view(line));
        widths.push_back(line.empty() ? 0 : m.x);
        lineHeight = std::max(lineHeight, m.y);
    }
    float spacing = lineHeight * _text->lineSpacing;
    // The last line adds no spacing: three lines of height 20 at lineSpacing 1.5 take 20 + 30 * 2
    // = 80.
    float height = lines.empty() ? 0 : lineHeight + spacing * static_cast<float>(lines.size() - 1);
    float alignX = engine::AlignmentOnAxis(_text->alignment, 0), alignY = engine::AlignmentOnAxis(_text->alignment, 1);
    float top = r.y + (box.y * scale.y - height) * alignY;
    float alpha = _textAlpha / 255.0f * ctx.alpha;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        engine::Vec2 at{r.x + (box.x * scale.x - widths[i]) * alignX, top + spacing * static_cast<float>(i)};
        for (int b = 0; b < bands; ++b) {
            float t0 = static_cast<float>(b) / bands;
            // The colour is sampled at the band's middle, so with 8 bands the factors run from
            // 0.0625 to 0.9375 and neither edge colour appears unmixed.
            engine::Color c = engine::Tweens::Lerp(TopEdge(), BottomEdge(), (b + 0.5f) / bands);
            c.a = static_cast<std::uint8_t>(c.a * std::clamp(alpha, 0.0f, 1.0f));
            style.color = c;
            // The clip is widened by the outline on both sides, and the extra unit of height
            // overlaps the next band so that rounding leaves no gap between them.
            ctx.renderer.PushClip({at.x - style.outlineWidth, at.y + lineHeight * t0,
                                   widths[i] + 2 * style.outlineWidth, lineHeight / bands + 1});
            ctx.renderer.DrawText(style, lines[i], at);
            ctx.renderer.PopClip();
        }
    }
}
