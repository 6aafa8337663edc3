#pragma once
// Where the wheel's segments lie in degrees of board rotation: segment 0 is centred under the
// pointer at rest and segment k runs from border k - 1 to border k.
#include <vector>

#include "engine/Geometry.h"

namespace spin_geometry {

inline constexpr float borderMargin = 5;  // the pointer never rests nearer a border than this

// The unsigned angle (0 to 180) between two points seen from the centre.
float AngleBetween(engine::Vec2 a, engine::Vec2 b);
// Border k after segment k: -w0 / 2 + w0 + ... + wk.
std::vector<float> Borders(const std::vector<float>& widths);
// Border r - 1, the start of segment r (-w0 / 2 for segment 0).
float SegmentStart(const std::vector<float>& widths, int segment);
// A rest angle inside `segment`, `unit` (0 to 1) of the way across the part at least the margin
// from its borders.
float StopTarget(const std::vector<float>& widths, int segment, float unit);
// The segment under the pointer for a board angle in any turn; -1 without segments.
int SegmentAt(const std::vector<float>& widths, float angle);
// An angle brought into [0, 360).
float Wrap(float angle);

}  // namespace spin_geometry
