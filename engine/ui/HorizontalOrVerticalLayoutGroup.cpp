/*
 * Sizes and places children along one line, with the same code serving rows and columns.
 * ChildSizes gives each child's wishes, Calculate combines them into the group's own, and
 * SetChildrenAlongAxis shares the group's actual size out by the same figures. Each axis is
 * handled either along the line, where children add up, or across it, where the largest one
 * counts.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

LayoutGroup::Totals HorizontalOrVerticalLayoutGroup::ChildSizes(const GameObject& child, int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Totals s;
    if (control) {
        s = {Layout::MinSize(child, axis), Layout::PreferredSize(child, axis), Layout::FlexibleSize(child, axis)};
    } else {
        Vec2 size = child.GetTransform().Size();
        // An uncontrolled child has equal min and preferred sizes, so a tight group cannot squeeze
        // its slot.
        s.min = s.preferred = axis == 0 ? size.x : size.y;
    }
    // Raises the share to at least 1 but keeps a larger one, so a child asking for 3 still gets
    // three times its neighbour's.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

LayoutGroup::Totals HorizontalOrVerticalLayoutGroup::Calculate(int axis) const {
    float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    // True for the height of a row and the width of a column.
    bool across = _vertical != (axis == 1);
    Totals t{pad, pad, 0};
    auto children = Children();
    for (GameObject* child : children) {
        Totals s = ChildSizes(*child, axis);
        if (across) {
            t.min = std::max(t.min, s.min + pad);
            t.preferred = std::max(t.preferred, s.preferred + pad);
            t.flexible = std::max(t.flexible, s.flexible);
        } else {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        }
    }
    // The loop added a gap after every child, so the last is taken back; an empty group added
    // none.
    if (!across && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    Vec2 rect = GetTransform().Size();
    float size = axis == 0 ? rect.x : rect.y;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float alignment = AlignmentOnAxis(childAlignment, axis);
    bool across = _vertical != (axis == 1);
    auto children = Children();
    if (across) {
        float inner = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (GameObject* child : children) {
            Totals s = ChildSizes(*child, axis);
            float space = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = StartOffset(axis, space);
            if (control) {
                SetChildAlongAxis(*child, axis, start, space);
            } else {
                Vec2 own = child->GetTransform().Size();
                // The slot may differ from the child's own size: a child of 40 in a slot of 100
                // with alignment 0.5 starts 30 in.
                SetChildAlongAxis(*child, axis, start + (space - (axis == 0 ? own.x : own.y)) * alignment);
            }
        }
        return;
    }
    Totals total = Calculate(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    float surplus = size - total.preferred;
    if (surplus > 0) {
        // With nobody to take the surplus, the whole line moves by the alignment instead.
        // Otherwise 100 left over and a flexible total of 2 give 50 per unit.
        if (total.flexible == 0)
            pos = StartOffset(axis, total.preferred - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        else
            flexMultiplier = surplus / total.flexible;
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. With min 100, preferred 200 and size 150 the factor is
    // 0.5, so each child gets halfway; below the min total it stays 0 and the children overflow.
    if (total.min != total.preferred)
        minMaxLerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    for (GameObject* child : children) {
        Totals s = ChildSizes(*child, axis);
        float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            Vec2 own = child->GetTransform().Size();
            SetChildAlongAxis(*child, axis, pos + (childSize - (axis == 0 ? own.x : own.y)) * alignment);
        }
        pos += childSize + spacing;
    }
}

}  // namespace engine
