#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

// Base of the groups that place their children: children are anchored at the group's top-left
// corner and placed from there, x to the right and y downwards.
class LayoutGroup : public Component, public LayoutSource, public LayoutController {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    virtual Totals Calculate(int axis) const = 0;

    float MinSize(int axis) const override { return Calculate(axis).min; }
    float PreferredSize(int axis) const override { return Calculate(axis).preferred; }
    float FlexibleSize(int axis) const override { return Calculate(axis).flexible; }

protected:
    std::vector<GameObject*> Children() const;
    // Where content of `required` size (padding excluded) starts, aligned in the free space.
    float StartOffset(int axis, float required) const;
    static void SetChildAlongAxis(GameObject& child, int axis, float pos);
    static void SetChildAlongAxis(GameObject& child, int axis, float pos, float size);
};

}  // namespace engine
