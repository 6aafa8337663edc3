#pragma once

namespace engine {

// Where text sits in its rectangle and where a layout group puts its children: rows top to
// bottom, columns left to right.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0, 0.5 or 1 along x (left to right) or y (top to bottom).
inline float AlignmentOnAxis(TextAnchor anchor, int axis) {
    int i = static_cast<int>(anchor);
    return (axis == 0 ? i % 3 : i / 3) * 0.5f;
}

}  // namespace engine
