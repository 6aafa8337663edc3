#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

// What a track drives on its object: anchored position, local scale, local rotation (ccw
// degrees), alpha (its CanvasGroup, else its render alpha), its Graphic's colour, or whether
// it is active.
enum class AnimatedProperty { Position, Scale, Rotation, Alpha, Color, Active };

// A key's value as up to four numbers: Position and Scale (x, y), Rotation and Alpha (one),
// Color (r, g, b, a in 0..255), Active (above one half is on). Blending is per number.
struct Keyframe {
    float time = 0;  // seconds from the start of the state
    std::array<float, 4> value{};

    static Keyframe At(float time, float v) { return {time, {v, 0, 0, 0}}; }
    static Keyframe At(float time, Vec2 v) { return {time, {v.x, v.y, 0, 0}}; }
    static Keyframe At(float time, Color c) { return {time, {float(c.r), float(c.g), float(c.b), float(c.a)}}; }
    static Keyframe At(float time, bool on) { return {time, {on ? 1.0f : 0.0f, 0, 0, 0}}; }
};

// Keys in time order; values are linear between keys and held before the first and after the
// last; Active switches at each key.
struct AnimationTrack {
    std::string path;  // child of the animator's object ("A/B"), empty for the object itself
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys;
};

struct AnimationState {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

}  // namespace engine
