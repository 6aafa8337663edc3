/*
 * Sets its object's width or height to the minimum or preferred size that Layout reports, one axis
 * per call, keeping the other axis as it is.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/GameObject.h"

namespace engine {

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    const GameObject& self = GetGameObject();
    float value = mode == FitMode::MinSize ? Layout::MinSize(self, axis) : Layout::PreferredSize(self, axis);
    RectTransform& t = GetTransform();
    Vec2 size = t.Size();
    (axis == 0 ? size.x : size.y) = value;
    if (size != t.Size()) t.SetSize(size);
}

}  // namespace engine
