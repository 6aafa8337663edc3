#pragma once
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// Text in the object's rectangle, in layout units: wrapped at spaces and at line breaks,
// aligned 3x3, optionally shrunk (best fit) to the largest whole size that fits. It scales with
// its object but is drawn unturned (the renderer draws text upright), and lines past the
// rectangle are still drawn: a RectMask2D cuts them off where that matters.
class Text final : public Graphic, public LayoutSource {
public:
    std::string text;
    std::string font;
    float fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    Color outlineColor{0, 0, 0, 255};
    float outlineWidth = 0;
    bool bestFit = false;
    float minSize = 10, maxSize = 40;

    // Unwrapped width of the widest line, and the height wrapped at the current width.
    float PreferredWidth() const;
    float PreferredHeight() const;
    float PreferredSize(int axis) const override { return axis == 0 ? PreferredWidth() : PreferredHeight(); }
    // The size drawn at the current rectangle: fontSize, or what best fit chose.
    float ResolvedSize() const;
    // The wrapped lines at the current rectangle.
    std::vector<std::string> Lines() const;

    // Texts are measured between frames too (layout, tooltips); the renderer that measures them
    // is the one last drawn with unless set here. Null measures nothing.
    static void SetMeasureRenderer(Renderer* renderer);

protected:
    void OnRender(RenderContext& ctx) override;

private:
    struct Line {
        std::string text;
        float width = 0;
    };
    struct Block {
        float size = 0;
        float lineHeight = 0;
        float width = 0, height = 0;
        std::vector<Line> lines;
    };
    struct Key {
        std::string text, font;
        float fontSize, minSize, maxSize, lineSpacing, outlineWidth, width, height, scale;
        bool wrap, bestFit;
        friend bool operator==(const Key&, const Key&) = default;
    };

    float MeasureScale() const;
    float CanvasScale() const;
    Block LayOut(float size, float maxWidth, float scale) const;
    const Block& Fitted(float scale) const;  // cached for the current rectangle and settings

    mutable Key _key{};
    mutable Block _block;
    mutable bool _cached = false;
    float _drawnScale = -1;  // the world scale at the last draw; -1 before the first
};

}  // namespace engine
