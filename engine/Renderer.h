#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

struct SpriteDraw {
    int texture = -1;        // from Renderer::CreateTexture
    Rect src;                // texels in the texture
    Rect dst;                // pixels in the output
    Color tint;              // multiplies the texels; tint.a is the opacity
    float rotationDeg = 0;   // clockwise, around pivot
    Vec2 pivot{0.5f, 0.5f};  // 0..1 inside dst
};

struct TextStyle {
    std::string font;  // a name given to Renderer::RegisterFont
    float size = 32;   // pixels in the output
    Color color;
    float outlineWidth = 0;  // pixels; 0 draws no outline
    Color outlineColor{0, 0, 0, 255};
    // The text as rasterised at `size`, drawn this much larger or smaller: a text whose scale
    // is moving reuses what it drew still rather than being rasterised again at every step.
    float stretch = 1;
};

// What the engine needs to draw a frame; the platform gives the SDL and null back ends.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual Vec2 OutputSize() const = 0;
    // Pixels are straight-alpha RGBA, row after row; returns the texture id.
    virtual int CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
    virtual bool RegisterFont(const std::string& name, const std::string& path) = 0;

    virtual void BeginFrame(Color clear) = 0;
    virtual void DrawSprite(const SpriteDraw& sprite) = 0;
    virtual void FillRect(const Rect& rect, Color color) = 0;
    // One line of UTF-8 text; MeasureText gives the size DrawText would cover.
    virtual Vec2 MeasureText(const TextStyle& style, std::string_view utf8) = 0;
    virtual void DrawText(const TextStyle& style, std::string_view utf8, Vec2 topLeft) = 0;
    // Clips are nested: each push is intersected with the one below it.
    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;
    virtual void EndFrame() = 0;

    // The last finished frame as straight-alpha RGBA; false where the back end keeps no pixels.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace engine
