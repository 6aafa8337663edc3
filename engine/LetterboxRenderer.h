#pragma once
#include "engine/Renderer.h"

namespace engine {

// Draws a game made for a range of screen shapes on an output of any shape: the game sees a
// viewport of the nearest allowed shape, centred, and the rest of the output is a plain bar.
// So a wide window shows the whole portrait layout between two bars instead of cutting it.
class LetterboxRenderer final : public Renderer {
public:
    // Aspects are width over height.
    LetterboxRenderer(Renderer& output, float minAspect, float maxAspect, Color bars)
        : _output(output), _minAspect(minAspect), _maxAspect(maxAspect), _bars(bars) {}

    // The viewport in output pixels, from the top left.
    Rect Viewport() const;
    // An output pixel in viewport pixels (outside the viewport stays outside its rectangle).
    Vec2 ToViewport(Vec2 outputPixel) const;

    Vec2 OutputSize() const override;
    int CreateTexture(int width, int height, const std::uint8_t* rgba) override {
        return _output.CreateTexture(width, height, rgba);
    }
    bool RegisterFont(const std::string& name, const std::string& path) override {
        return _output.RegisterFont(name, path);
    }
    void BeginFrame(Color clear) override;
    void DrawSprite(const SpriteDraw& sprite) override;
    void FillRect(const Rect& rect, Color color) override { _output.FillRect(Moved(rect), color); }
    Vec2 MeasureText(const TextStyle& style, std::string_view utf8) override {
        return _output.MeasureText(style, utf8);
    }
    void DrawText(const TextStyle& style, std::string_view utf8, Vec2 topLeft) override;
    void PushClip(const Rect& rect) override { _output.PushClip(Moved(rect)); }
    void PopClip() override;
    void EndFrame() override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
        return _output.ReadPixels(rgba, width, height);
    }

private:
    Rect Moved(Rect r) const;

    Renderer& _output;
    float _minAspect, _maxAspect;
    Color _bars;
};

}  // namespace engine
