#pragma once
#include "engine/Geometry.h"

namespace engine {

// Edges of a sprite that keep their size when it is drawn sliced, in texels.
struct SpriteBorders {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    friend bool operator==(SpriteBorders, SpriteBorders) = default;
};

// A region of a texture, as the atlas hands it out. The atlas is drawn at the window's scale,
// so pixelsPerUnit (texels per reference unit) turns texels back into layout units.
struct Sprite {
    int texture = -1;
    Rect rect;              // texels in the texture
    SpriteBorders borders;  // 9-slice borders; none for a plain sprite
    float pixelsPerUnit = 1;

    bool IsValid() const { return texture >= 0 && rect.w > 0 && rect.h > 0; }
    Vec2 Size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }  // layout units
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine
