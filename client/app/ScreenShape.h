#pragma once
#include "engine/Geometry.h"

// The shapes the game is laid out for: portrait, from 9:16 to the tallest phones. Any other
// window gets bars rather than a cut layout.
struct ScreenShape {
    static constexpr float widestAspect = 9.0f / 16;
    static constexpr float narrowestAspect = 9.0f / 21;
    static constexpr engine::Color barColor{16, 10, 48, 255};
};
