/*
 * Wraps another renderer and shifts drawing by the corner of a centred viewport. Viewport is
 * worked out afresh from the output size at each use, so a resize needs no notice. BeginFrame
 * pushes a clip that EndFrame pops, so the two must be paired, with the game's own clips popped in
 * between.
 */
#include "engine/LetterboxRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect LetterboxRenderer::Viewport() const {
    const Vec2 out = _output.OutputSize();
    if (out.x <= 0 || out.y <= 0) return {0, 0, out.x, out.y};
    // For a 1920x1080 output and a largest aspect of 0.75, w is 810, h stays 1080 and the left bar
    // is 555 wide.
    const float aspect = std::clamp(out.x / out.y, _minAspect, _maxAspect);
    // Whole pixels, so the picture stays as sharp as an unboxed one.
    const float w = std::min(out.x, std::round(out.y * aspect));
    const float h = std::min(out.y, std::round(out.x / aspect));
    return {std::floor((out.x - w) / 2), std::floor((out.y - h) / 2), w, h};
}

Vec2 LetterboxRenderer::ToViewport(Vec2 outputPixel) const {
    const Rect v = Viewport();
    return {outputPixel.x - v.x, outputPixel.y - v.y};
}

Vec2 LetterboxRenderer::OutputSize() const {
    const Rect v = Viewport();
    return {v.w, v.h};
}

Rect LetterboxRenderer::Moved(Rect r) const {
    const Rect v = Viewport();
    return {r.x + v.x, r.y + v.y, r.w, r.h};
}

void LetterboxRenderer::BeginFrame(Color clear) {
    _output.BeginFrame(_bars);
    const Rect v = Viewport();
    // With equal colours the whole output already has the right one.
    if (clear != _bars) _output.FillRect(v, clear);
    // Nothing the game draws reaches the bars.
    _output.PushClip(v);
}

void LetterboxRenderer::DrawSprite(const SpriteDraw& sprite) {
    SpriteDraw moved = sprite;
    moved.dst = Moved(sprite.dst);
    _output.DrawSprite(moved);
}

void LetterboxRenderer::DrawText(const TextStyle& style, std::string_view utf8, Vec2 topLeft) {
    const Rect v = Viewport();
    _output.DrawText(style, utf8, {topLeft.x + v.x, topLeft.y + v.y});
}

void LetterboxRenderer::PopClip() { _output.PopClip(); }

void LetterboxRenderer::EndFrame() {
    _output.PopClip();
    _output.EndFrame();
}

}  // namespace engine
