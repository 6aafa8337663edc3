/*
 * Turns effect kinds into pooled objects: a kind indexes a template list, Generate takes an
 * instance under the given parent from the object pool, and the Show methods set its text or send
 * it flying. Awake fills the empty lists before it publishes the manager through EffectsService. A
 * flying effect goes back to the pool when its tween completes, others when a caller passes them
 * to GiveBack.
 */
#include "client/play/GameEffectManager.h"

#include "client/core/scene/views/EffectsService.h"
#include "client/play/effects/EffectTemplates.h"
#include "client/play/effects/SuccessMark.h"
#include "client/ui/ObjectGenerator.h"
#include "engine/Tweens.h"
#include "engine/ui/Text.h"

using Tarsel::Code::Infrastructure::Views::EffectsService;

void GameEffectManager::Awake() {
    if (idleEffectTemplateList.empty()) idleEffectTemplateList = EffectTemplates::Idle();
    if (flyingEffectTemplateList.empty()) flyingEffectTemplateList = EffectTemplates::Flying();
    if (textEffectTemplateList.empty()) textEffectTemplateList = EffectTemplates::Text();
    EffectsService::Set(this);
}

void GameEffectManager::OnDestroy() {
    // Withdraws only itself: if another service has been set since, that one stays in place.
    if (EffectsService::Current() == this) EffectsService::Set(nullptr);
}

engine::GameObject* GameEffectManager::Generate(const std::vector<engine::Template>& list, int kind,
                                                engine::GameObject& parent) {
    // With 3 templates the kinds 0 to 2 work, while -1 or 3 give null, so callers have to check
    // the result.
    if (kind < 0 || kind >= static_cast<int>(list.size())) return nullptr;
    return ObjectGenerator::Instance().GenerateObject(&list[static_cast<std::size_t>(kind)], &parent);
}

engine::GameObject* GameEffectManager::ShowIdleEffect(IdleEffectType kind, engine::GameObject& parent) {
    return Generate(idleEffectTemplateList, static_cast<int>(kind), parent);
}

void GameEffectManager::ShowTextEffect(TextEffectType kind, engine::GameObject& parent, const std::string& text) {
    auto* object = Generate(textEffectTemplateList, static_cast<int>(kind), parent);
    if (auto* label = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr) label->text = text;
}

void GameEffectManager::ShowFlyingEffect(FlyingEffectType kind, engine::GameObject& parent, engine::Vec2 destination,
                                         float flyingTime) {
    auto* object = Generate(flyingEffectTemplateList, static_cast<int>(kind), parent);
    if (!object) return;
    // Ends a move left from an earlier use, which would compete with the new one.
    engine::Tweens::Kill(*object);
    engine::Handle<engine::GameObject> flying(*object);
    // The object and the pool are looked up on arrival, since either may be gone by then.
    engine::Tweens::Move(*object, destination, flyingTime).OnComplete([flying] {
        auto* pool = ObjectGenerator::Registered();
        if (auto* arrived = flying.Get(); arrived && pool) pool->UnActiveObject(*arrived);
    });
}

void GameEffectManager::SetMarkImage(engine::GameObject& mark, bool isCenter, int number, bool isBingo) {
    if (auto* success = mark.GetComponent<SuccessMark>()) success->SetImage(isCenter, number, isBingo);
}

void GameEffectManager::GiveBack(engine::GameObject& effect) {
    if (auto* pool = ObjectGenerator::Registered()) pool->UnActiveObject(effect);
}
