#pragma once
#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine {

// Clips its children's drawing and touches to its object's rectangle.
class RectMask2D final : public Component {
public:
    Rect ClipRect() const;
    // Whether a touch at `point` (output pixels) lies inside the clip.
    bool Contains(Vec2 point) const { return ClipRect().Contains(point); }

protected:
    void OnRender(RenderContext& ctx) override;
    void OnRenderAfterChildren(RenderContext& ctx) override;
};

}  // namespace engine
