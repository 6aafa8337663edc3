#pragma once
#include "engine/Geometry.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled from the top-left corner row by row (or column by
// column), the whole grid aligned in the group.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    Totals Calculate(int axis) const override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    // Columns and rows for n children in the group's current size.
    void CellCounts(int n, int& columns, int& rows) const;
};

}  // namespace engine
