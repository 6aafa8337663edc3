/*
 * Answers what size an object asks for and runs the layout passes over a tree. The size queries go
 * through Pick, which settles differing opinions among an object's components. Rebuild calls Run
 * once per axis, and Run handles an object before its children, so each level works from a size
 * its parent has already set.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/LayoutElement.h"

namespace engine::Layout {

namespace {

// Starts from 0, which is also the answer when no source has an opinion. Sources of equal priority
// give the larger value: 50 and 80 at priority 0 give 80, but a 30 at priority 1 replaces both.
template <class Get>
float Pick(const GameObject& object, Get get) {
    float value = 0;
    int priority = -1;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        auto* source = dynamic_cast<const LayoutSource*>(&c);
        if (!source || !c.IsActiveAndEnabled()) continue;
        float v = get(*source);
        // Skipped before priorities are compared, so a high-priority source without an opinion
        // does not hide a lower one.
        if (v < 0) continue;
        int p = source->LayoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority) {
            value = std::max(value, v);
        }
    }
    return value;
}

void Run(GameObject& object, int axis) {
    if (!object.ActiveInHierarchy()) return;
    // Two rounds, so a group on the same object sees the size its fitter has just set, whatever
    // the component order.
    for (bool self : {true, false}) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            Component& c = object.ComponentAt(i);
            auto* controller = dynamic_cast<LayoutController*>(&c);
            if (!controller || !c.IsActiveAndEnabled() || controller->ControlsSelf() != self) continue;
            if (axis == 0)
                controller->SetLayoutHorizontal();
            else
                controller->SetLayoutVertical();
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Run(object.Child(i), axis);
}

}  // namespace

float MinSize(const GameObject& object, int axis) {
    return Pick(object, [axis](const LayoutSource& s) { return s.MinSize(axis); });
}

float PreferredSize(const GameObject& object, int axis) {
    float preferred = Pick(object, [axis](const LayoutSource& s) { return s.PreferredSize(axis); });
    return std::max(preferred, MinSize(object, axis));
}

float FlexibleSize(const GameObject& object, int axis) {
    return Pick(object, [axis](const LayoutSource& s) { return s.FlexibleSize(axis); });
}

bool Takes(const GameObject& child) {
    if (!child.ActiveInHierarchy()) return false;
    auto* element = child.GetComponent<LayoutElement>();
    return !(element && element->IsActiveAndEnabled() && element->ignoreLayout);
}

void Rebuild(GameObject& root) {
    Run(root, 0);
    Run(root, 1);
}

}  // namespace engine::Layout
