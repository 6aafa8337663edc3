#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column: along the axis each gets its min size, grown towards its
// preferred size as space allows, then a share of what is left by its flexible size; across
// it they fill the inner size up to their preferred size (or all of it when flexible).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    Totals Calculate(int axis) const override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    Totals ChildSizes(const GameObject& child, int axis) const;
    void SetChildrenAlongAxis(int axis);

    bool _vertical;
};

}  // namespace engine
