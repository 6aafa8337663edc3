#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ErrorOr.h"

namespace platform {

// Edges of a 9-slice sprite that keep their size when it stretches, in texels.
struct SliceBorders {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Any() const { return left || top || right || bottom; }
    friend bool operator==(const SliceBorders&, const SliceBorders&) = default;
};

// Straight-alpha RGBA, row after row.
struct RasterImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

struct SvgSprite {
    RasterImage image;
    SliceBorders slice;
};

// Draws an SVG document at `scale` times its own pixel size. The art declares its 9-slice
// borders, in its own units, with a `data-slice="left top right bottom"` attribute on the root.
base::ErrorOr<SvgSprite> RasteriseSvg(std::string_view svg, float scale);

}  // namespace platform
