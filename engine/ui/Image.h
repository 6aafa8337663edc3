#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour without one) drawn in the object's rectangle.
class Image final : public Graphic, public LayoutSource {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's own size in layout units.
    void SetNativeSize();

    // Layout: a sprite asks for its own size.
    float PreferredSize(int axis) const override;

protected:
    void OnRender(RenderContext& ctx) override;

private:
    Rect DrawRect() const;
    // A part of the image in unit coordinates (0..1, y up), drawn with the same part of the sprite.
    void DrawUnit(RenderContext& ctx, Rect rect, Color tint, float u0, float v0, float u1, float v1) const;
    void DrawSliced(RenderContext& ctx, Rect rect, Color tint) const;
    void DrawRadial(RenderContext& ctx, Rect rect, Color tint) const;

    float _fillAmount = 1;
};

}  // namespace engine
