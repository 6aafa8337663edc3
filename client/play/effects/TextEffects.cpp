/*
 * Plays a floating text as up to three routines started together on enabling: fade, growing in and
 * rising. Only Fade gives the object back, so its three times make up the whole life, and the
 * other two should fit inside it.
 */
#include "client/play/effects/TextEffects.h"

#include "client/ui/ObjectGenerator.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"

void TextEffectBase::OnEnable() {
    if (!text) text = GetComponent<engine::Text>();
    engine::Tweens::Kill(GetGameObject());
    // Must precede the routines, which read these times.
    SetDuration();
    StartRoutine(Fade());
    if (scaleDuration > 0) StartRoutine(ScaleIn());
    if (moveUpDuration > 0) StartRoutine(Rise());
}

void TextEffectBase::FadeTo(float alpha, float duration) {
    auto* label = text.Get();
    if (!label) return;
    engine::Handle<engine::Image> backing = plate;
    engine::Tweens::Fade(
        GetGameObject(), [label] { return label->Alpha(); },
        [label, backing](float a) {
            label->SetAlpha(a);
            // The plate follows the text at 85 percent, so the band stays slightly see-through.
            if (auto* image = backing.Get()) image->SetAlpha(a * 0.85f);
        },
        alpha, duration);
}

engine::Routine TextEffectBase::Fade() {
    if (auto* label = text.Get()) label->SetAlpha(0);
    if (auto* image = plate.Get()) image->SetAlpha(0);
    FadeTo(1, fadeInDuration);
    co_await engine::WaitSeconds{fadeInDuration};
    co_await engine::WaitSeconds{delay};
    FadeTo(0, fadeOutDuration);
    co_await engine::WaitSeconds{fadeOutDuration};
    if (auto* pool = ObjectGenerator::Registered()) pool->UnActiveObject(GetGameObject());
}

engine::Routine TextEffectBase::ScaleIn() {
    co_await engine::NextFrame{};
    GetTransform().SetLocalScale(0.1f);
    engine::Tweens::Scale(GetGameObject(), 1.0f, scaleDuration);
}

engine::Routine TextEffectBase::Rise() {
    co_await engine::NextFrame{};
    // riseHeight is the Y to end at, not a distance.
    engine::Tweens::AnchorMoveY(GetGameObject(), riseHeight, moveUpDuration);
}

void FailTextEffect::SetDuration() {
    fadeInDuration = 0.1f;
    delay = 1;
    fadeOutDuration = 0.5f;
    // Zero keeps ScaleIn from starting; the one-second rise fits the life of 0.1 + 1 + 0.5 = 1.6
    // seconds.
    scaleDuration = 0;
    moveUpDuration = 1;
}

void ReadyTextEffect::SetDuration() {
    fadeInDuration = 0.25f;
    // 0.25 + 3.5 + 0.25 makes 4 seconds in all.
    delay = 3.5f;
    fadeOutDuration = 0.25f;
    scaleDuration = 0.5f;
    moveUpDuration = 0;
}

void ResultCardExpTextEffect::SetDuration() {
    fadeInDuration = 0.25f;
    delay = 0.5f;
    fadeOutDuration = 0.25f;
    scaleDuration = 0.5f;
    moveUpDuration = 0;
}
