/*
 * Starts a scale pulse on enable, first killing the object's running tweens so that two pulses
 * don't compete.
 */
#include "client/ui/TweenEffect.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"

void TweenEffect::OnEnable() {
    auto& object = GetGameObject();
    engine::Tweens::Kill(object);
    engine::Tweens::NewSequence(&object)
        .Append(engine::Tweens::Scale(object, 1.2f, 0.3f))
        .Append(engine::Tweens::Scale(object, 1.0f, 0.3f));
}
