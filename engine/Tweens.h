#pragma once
#include <cmath>
#include <functional>
#include <memory>

#include "engine/Geometry.h"
#include "engine/Tween.h"

namespace engine {

class GameObject;

// Tween factories. `target` ties the tween's life to an object (may be null for a free value
// tween); all tweens run in the Engine::Current() frame loop.
namespace Tweens {

// The building block: `capture` runs once when the delay has passed, `apply` gets the eased
// progress (0..1, beyond for overshooting eases) on every step.
Tween Make(GameObject* target, float duration, std::function<void()> capture, std::function<void(float)> apply);

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
inline int Lerp(int a, int b, float t) { return static_cast<int>(std::lround(Lerp(float(a), float(b), t))); }
Color Lerp(Color a, Color b, float t);

// Any property through a getter and a setter (float, Vec2, int, Color).
template <class T>
Tween To(GameObject* target, std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    auto start = std::make_shared<T>();
    return Make(
        target, duration, [start, getter] { *start = getter(); },
        [start, setter, end](float t) { setter(Lerp(*start, end, t)); });
}

// A value from `from` to `end` handed to `setter` each step.
template <class T>
Tween Value(GameObject* target, T from, T end, float duration, std::function<void(T)> setter) {
    return Make(
        target, duration, [] {}, [from, end, setter](float t) { setter(Lerp(from, end, t)); });
}

Tween Move(GameObject& target, Vec2 worldPosition, float duration);  // output pixels
Tween AnchorMove(GameObject& target, Vec2 anchoredPosition, float duration);
Tween AnchorMoveX(GameObject& target, float x, float duration);
Tween AnchorMoveY(GameObject& target, float y, float duration);
Tween Scale(GameObject& target, Vec2 scale, float duration);
Tween Scale(GameObject& target, float scale, float duration);
Tween Rotate(GameObject& target, float degrees, float duration);
// Alpha and colour of whatever the UI draws, through its accessors.
Tween Fade(GameObject& target, std::function<float()> getter, std::function<void(float)> setter, float alpha,
           float duration);
Tween ColorTo(GameObject& target, std::function<Color()> getter, std::function<void(Color)> setter, Color color,
              float duration);

Sequence NewSequence(GameObject* target = nullptr);

// Kills every tween whose target is `target`; returns how many.
int Kill(GameObject& target, bool complete = false);

}  // namespace Tweens
}  // namespace engine
