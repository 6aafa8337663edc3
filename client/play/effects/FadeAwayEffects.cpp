/*
 * Enabling sets the delay first, since the wait reads it, then hands the object to the registered
 * pool.
 */
#include "client/play/effects/FadeAwayEffects.h"

#include "client/ui/ObjectGenerator.h"
#include "engine/GameObject.h"

void FadeAwayEffectBase::OnEnable() {
    SetDelay();
    StartRoutine(Wait());
}

engine::Routine FadeAwayEffectBase::Wait() {
    co_await engine::WaitSeconds{delay};
    if (auto* pool = ObjectGenerator::Registered()) pool->UnActiveObject(GetGameObject());
}
