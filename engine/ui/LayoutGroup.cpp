/*
 * Gathers the children a layout group places and writes their size and position one axis at a
 * time. StartOffset gives the first position along an axis, and SetChildAlongAxis turns such a
 * position into an anchored one.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"

namespace engine {

std::vector<GameObject*> LayoutGroup::Children() const {
    std::vector<GameObject*> out;
    const GameObject& self = GetGameObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i)
        if (Layout::Takes(self.Child(i))) out.push_back(&self.Child(i));
    return out;
}

float LayoutGroup::StartOffset(int axis, float required) const {
    float withPadding = required + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    Vec2 size = GetTransform().Size();
    float surplus = (axis == 0 ? size.x : size.y) - withPadding;
    // With a width of 100, paddings of 10 and 10 and content of 60, the surplus is 20, so an
    // alignment factor of 0.5 starts at 10 + 10 = 20.
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(GameObject& child, int axis, float pos) {
    Vec2 size = child.GetTransform().Size();
    SetChildAlongAxis(child, axis, pos, axis == 0 ? size.x : size.y);
}

void LayoutGroup::SetChildAlongAxis(GameObject& child, int axis, float pos, float size) {
    RectTransform& t = child.GetTransform();
    Vec2 topLeft{0, 1};
    if (t.AnchorMin() != topLeft || t.AnchorMax() != topLeft) {
        // Re-anchoring keeps the size, not the offsets.
        Vec2 keep = t.Size();
        t.SetAnchors(topLeft, topLeft);
        t.SetSizeDelta(keep);
    }
    Vec2 delta = t.SizeDelta();
    Vec2 position = t.AnchoredPosition();
    if (axis == 0) {
        delta.x = size;
        position.x = pos + size * t.Pivot().x;
    } else {
        delta.y = size;
        // Positions count downwards but y grows upwards: pos 10, size 20 and pivot 0.5 give y =
        // -20.
        position.y = -pos - size * (1 - t.Pivot().y);
    }
    if (delta != t.SizeDelta()) t.SetSizeDelta(delta);
    if (position != t.AnchoredPosition()) t.SetAnchoredPosition(position);
}

}  // namespace engine
