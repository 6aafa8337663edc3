/*
 * Creates tweens for object properties and registers them with the current engine, which must
 * exist. The property factories supply a getter, read once when the tween starts, and a setter,
 * called on each step with a value between start and end. Both reach Make as capture and apply
 * functions. Sequences begin empty and get their length from what is added.
 */
#include "engine/Tweens.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TweenCore.h"
#include "engine/TweenManager.h"

namespace engine::Tweens {

namespace {

std::shared_ptr<TweenCore> NewCore(GameObject* target) {
    auto core = std::make_shared<TweenCore>();
    if (target) {
        core->target = target;
        core->targetLife = target->LifeToken();
        // An empty weak pointer counts as expired, so this flag is what keeps a tween without a
        // target from looking dead.
        core->hasTarget = true;
    }
    Engine& engine = Engine::Current();
    // The stamp makes the manager skip the tween for the rest of this frame.
    core->createdFrame = engine.GetClock().frameCount;
    engine.Tweens().Add(core);
    return core;
}

std::uint8_t LerpChannel(std::uint8_t a, std::uint8_t b, float t) {
    // Overshooting eases go past the ends: 0 to 250 at 1.2 gives 300, which is held at 255 because
    // a plain cast would wrap to 44.
    return static_cast<std::uint8_t>(std::clamp<long>(std::lround(Lerp(float(a), float(b), t)), 0, 255));
}

}  // namespace

Color Lerp(Color a, Color b, float t) {
    return {LerpChannel(a.r, b.r, t), LerpChannel(a.g, b.g, t), LerpChannel(a.b, b.b, t), LerpChannel(a.a, b.a, t)};
}

Tween Make(GameObject* target, float duration, std::function<void()> capture, std::function<void(float)> apply) {
    auto core = NewCore(target);
    core->durationUs = std::max<std::int64_t>(0, ToMicros(duration));
    core->capture = std::move(capture);
    core->apply = std::move(apply);
    return Tween(core);
}

Tween Move(GameObject& target, Vec2 worldPosition, float duration) {
    // The lambdas keep a bare pointer, relying on the target's life being checked before capture
    // or apply runs.
    RectTransform* rt = &target.GetTransform();
    return To<Vec2>(
        &target, [rt] { return rt->WorldPosition(); }, [rt](Vec2 v) { rt->SetWorldPosition(v); }, worldPosition,
        duration);
}

Tween AnchorMove(GameObject& target, Vec2 anchoredPosition, float duration) {
    RectTransform* rt = &target.GetTransform();
    return To<Vec2>(
        &target, [rt] { return rt->AnchoredPosition(); }, [rt](Vec2 v) { rt->SetAnchoredPosition(v); },
        anchoredPosition, duration);
}

Tween AnchorMoveX(GameObject& target, float x, float duration) {
    RectTransform* rt = &target.GetTransform();
    return To<float>(
        &target, [rt] { return rt->AnchoredPosition().x; },
        [rt](float v) {
            // The current y is read on every step, so a tween of y can run at the same time
            // without being overwritten.
            rt->SetAnchoredPosition({v, rt->AnchoredPosition().y});
        },
        x, duration);
}

Tween AnchorMoveY(GameObject& target, float y, float duration) {
    RectTransform* rt = &target.GetTransform();
    return To<float>(
        &target, [rt] { return rt->AnchoredPosition().y; },
        [rt](float v) {
            rt->SetAnchoredPosition({rt->AnchoredPosition().x, v});
        },
        y, duration);
}

Tween Scale(GameObject& target, Vec2 scale, float duration) {
    RectTransform* rt = &target.GetTransform();
    return To<Vec2>(
        &target, [rt] { return rt->LocalScale(); }, [rt](Vec2 v) { rt->SetLocalScale(v); }, scale, duration);
}

Tween Scale(GameObject& target, float scale, float duration) { return Scale(target, Vec2{scale, scale}, duration); }

Tween Rotate(GameObject& target, float degrees, float duration) {
    RectTransform* rt = &target.GetTransform();
    // Degrees are interpolated as plain numbers, so going from 350 to 10 turns back through 180
    // and does not take the short way.
    return To<float>(
        &target, [rt] { return rt->LocalRotation(); }, [rt](float v) { rt->SetLocalRotation(v); }, degrees, duration);
}

Tween Fade(GameObject& target, std::function<float()> getter, std::function<void(float)> setter, float alpha,
           float duration) {
    // The target only decides how long the tween lives; whatever the getter and setter refer to
    // must last as long.
    return To<float>(&target, std::move(getter), std::move(setter), alpha, duration);
}

Tween ColorTo(GameObject& target, std::function<Color()> getter, std::function<void(Color)> setter, Color color,
              float duration) {
    return To<Color>(&target, std::move(getter), std::move(setter), color, duration);
}

Sequence NewSequence(GameObject* target) {
    auto core = NewCore(target);
    core->isSequence = true;
    // Replaces the default OutQuad, which would warp the timing of all children. Fill the sequence
    // in the frame it is made, as an empty one completes at its first step.
    core->ease = Ease::Linear;
    return Sequence(core);
}

int Kill(GameObject& target, bool complete) { return Engine::Current().Tweens().KillTarget(target, complete); }

}  // namespace engine::Tweens
