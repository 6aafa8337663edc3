/*
 * Works out segment borders and rest angles from a list of segment widths. Borders sums the
 * widths, SegmentStart picks from that sum, and StopTarget adds a point inside the segment.
 */
#include "client/daily/SpinGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace spin_geometry {

float AngleBetween(engine::Vec2 a, engine::Vec2 b) {
    const float la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can push the quotient just past 1, where acos gives no number.
    const float cosine = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

std::vector<float> Borders(const std::vector<float>& widths) {
    std::vector<float> borders;
    if (widths.empty()) return borders;
    // Four widths of 90 start at -45 and give the borders 45, 135, 225 and 315.
    float at = -widths[0] / 2;
    for (float w : widths) borders.push_back(at += w);
    return borders;
}

float SegmentStart(const std::vector<float>& widths, int segment) {
    if (widths.empty()) return 0;
    if (segment <= 0) return -widths[0] / 2;
    return Borders(widths)[static_cast<std::size_t>(std::min<int>(segment, static_cast<int>(widths.size())) - 1)];
}

float StopTarget(const std::vector<float>& widths, int segment, float unit) {
    if (widths.empty() || segment < 0 || segment >= static_cast<int>(widths.size())) return 0;
    const float width = widths[static_cast<std::size_t>(segment)];
    const float room = std::max(0.0f, width - 2 * borderMargin);
    // A width of 45 and a unit of 0.5 give 5 + 0.5 * 35 = 22.5. Segments of 10 degrees or less
    // have no room and use their middle.
    const float inside = room > 0 ? borderMargin + std::clamp(unit, 0.0f, 1.0f) * room : width / 2;
    return SegmentStart(widths, segment) + inside;
}

float Wrap(float angle) {
    float a = std::fmod(angle, 360.0f);
    // fmod keeps the sign, so -10 becomes 350.
    return a < 0 ? a + 360.0f : a;
}

int SegmentAt(const std::vector<float>& widths, float angle) {
    if (widths.empty()) return -1;
    // Measured from the start of segment 0, every segment lies at increasing angles.
    const float from = Wrap(angle + widths[0] / 2);
    float end = 0;
    for (std::size_t k = 0; k < widths.size(); ++k)
        if (from < (end += widths[k])) return static_cast<int>(k);
    // Reached when rounding leaves the widths' sum just short of the angle.
    return static_cast<int>(widths.size()) - 1;
}

}  // namespace spin_geometry
