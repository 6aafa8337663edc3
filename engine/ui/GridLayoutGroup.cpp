/*
 * Lays children out in equal cells and reports the size such a grid needs. Calculate turns the
 * constraint and child count into lengths, while SetLayoutVertical does the real placing of both
 * axes through CellCounts. The width pass has to come first, because a flexible grid derives its
 * column count from the group's current width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/GameObject.h"

namespace engine {

namespace {

// Rounds up, so a part-filled line counts as a whole one: 7 children in lines of 3 give 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// How many cells of `cell` with `gap` between them fit in `space`.
int Fit(float space, float cell, float gap) {
    if (cell + gap <= 0) return INT_MAX;
    // Cells need one gap fewer than their number, so a gap is added to the space first: 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps an exact fit from
    // rounding down to 2.
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
}

}  // namespace

LayoutGroup::Totals GridLayoutGroup::Calculate(int axis) const {
    int n = static_cast<int>(Children().size());
    int count = std::max(1, constraintCount);
    float cell = axis == 0 ? cellSize.x : cellSize.y;
    float gap = axis == 0 ? spacing.x : spacing.y;
    float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    int minCells = 0, preferredCells = 0;
    if (axis == 0) {
        switch (constraint) {
            case Constraint::FixedColumnCount: minCells = preferredCells = count; break;
            case Constraint::FixedRowCount: minCells = preferredCells = CeilDiv(n, count); break;
            case Constraint::Flexible:
                minCells = 1;
                // Prefers a roughly square grid: 10 children ask for 4 columns.
                preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
                break;
        }
    } else {
        switch (constraint) {
            case Constraint::FixedColumnCount: minCells = CeilDiv(n, count); break;
            case Constraint::FixedRowCount: minCells = count; break;
            case Constraint::Flexible:
                minCells = CeilDiv(n, Fit(GetTransform().Size().x - padding.Horizontal(), cellSize.x, spacing.x));
                break;
        }
        preferredCells = minCells;
    }
    // Takes the last gap off again: 3 cells of 100 with gaps of 10 and padding of 20 make 340.
    auto length = [&](int cells) { return pad + (cell + gap) * cells - gap; };
    return {length(minCells), length(preferredCells), 0};
}

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
    Vec2 size = GetTransform().Size();
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = count;
            rows = CeilDiv(n, columns);
            break;
        case Constraint::FixedRowCount:
            rows = count;
            columns = CeilDiv(n, rows);
            break;
        case Constraint::Flexible:
            columns = Fit(size.x - padding.Horizontal(), cellSize.x, spacing.x);
            rows = Fit(size.y - padding.Vertical(), cellSize.y, spacing.y);
            break;
    }
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Only the width matters here; SetLayoutVertical overwrites the position 0.
    for (GameObject* child : Children()) SetChildAlongAxis(*child, 0, 0, cellSize.x);
}

// Places every cell once the width is known (the heights pass comes after all widths).
void GridLayoutGroup::SetLayoutVertical() {
    auto children = Children();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 1, rows = 1;
    CellCounts(n, columns, rows);
    int perLine;
    int usedColumns, usedRows;
    if (startAxis == Axis::Horizontal) {
        perLine = std::clamp(columns, 1, n);
        usedColumns = perLine;
        // Counts no more lines than the children fill, so the alignment works on the used part: 5
        // children in 3 columns use 2 rows even if 4 would fit.
        usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
    } else {
        perLine = std::clamp(rows, 1, n);
        usedRows = perLine;
        usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
    }
    float requiredX = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
    float requiredY = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
    float startX = StartOffset(0, requiredX), startY = StartOffset(1, requiredY);
    for (int i = 0; i < n; ++i) {
        int x = i % perLine, y = i / perLine;
        // The index runs along a line first, so a column-wise grid swaps the two: with 3 per line,
        // child 5 goes from column 2, row 1 to column 1, row 2.
        if (startAxis == Axis::Vertical) std::swap(x, y);
        SetChildAlongAxis(*children[i], 0, startX + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*children[i], 1, startY + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace engine
