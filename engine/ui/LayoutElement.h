#pragma once
#include "engine/Component.h"
#include "engine/ui/Layout.h"

namespace engine {

// Sizes set by hand for layout groups and fitters; values below zero leave the object's other
// sources (text, image, nested group) in charge.
class LayoutElement final : public Component, public LayoutSource {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    float MinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float PreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
    float FlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
    int LayoutPriority() const override { return 1; }
};

}  // namespace engine
