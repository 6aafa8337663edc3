#pragma once
#include <algorithm>
#include <cmath>

#include "engine/Geometry.h"
#include "engine/Renderer.h"

namespace engine {

class GameObject;

// What a component's draw hooks get: the renderer, the object being drawn and the alpha
// accumulated from its ancestors' render alpha (its own included).
struct RenderContext {
    Renderer& renderer;
    GameObject* object = nullptr;
    float alpha = 1;

    Color Tint(Color c) const {
        c.a = static_cast<std::uint8_t>(std::lround(c.a * std::clamp(alpha, 0.0f, 1.0f)));
        return c;
    }
};

}  // namespace engine
