#pragma once
#include "engine/Renderer.h"
#include "platform/sdl/FontLibrary.h"

namespace platform {

// Draws nothing and counts what would have been drawn. Text is measured with the same fonts
// as the SDL renderer, so layouts come out identical with and without a window.
class NullRenderer final : public engine::Renderer {
public:
    explicit NullRenderer(engine::Vec2 outputSize = {720, 1280}) : _outputSize(outputSize) {}

    void SetOutputSize(engine::Vec2 size) { _outputSize = size; }
    // Sprites, rectangles and texts of the last finished frame.
    int DrawCalls() const { return _lastDrawCalls; }

    engine::Vec2 OutputSize() const override { return _outputSize; }
    int CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    bool RegisterFont(const std::string& name, const std::string& path) override;
    void BeginFrame(engine::Color) override { _drawCalls = 0; }
    void DrawSprite(const engine::SpriteDraw&) override { ++_drawCalls; }
    void FillRect(const engine::Rect&, engine::Color) override { ++_drawCalls; }
    engine::Vec2 MeasureText(const engine::TextStyle& style, std::string_view utf8) override;
    void DrawText(const engine::TextStyle&, std::string_view, engine::Vec2) override { ++_drawCalls; }
    void PushClip(const engine::Rect&) override {}
    void PopClip() override {}
    void EndFrame() override { _lastDrawCalls = _drawCalls; }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }

private:
    engine::Vec2 _outputSize;
    FontLibrary _fonts;
    int _textures = 0;
    int _drawCalls = 0;
    int _lastDrawCalls = 0;
};

}  // namespace platform
