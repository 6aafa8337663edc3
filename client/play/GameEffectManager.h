#pragma once
#include <vector>

#include "client/core/scene/views/Interfaces/IEffectsService.h"
#include "client/ui/SceneSingleton.h"

// The match's effects service: instances of the effect templates by kind, taken from the
// object pool and handed back to it, never destroyed. While it lives the cards show their
// effects through it.
class GameEffectManager final : public SceneSingleton<GameEffectManager>,
                                public Tarsel::Code::Infrastructure::Views::Interfaces::IEffectsService {
public:
    // Indexed by the value of their kind; filled with the game's look when left empty.
    std::vector<engine::Template> idleEffectTemplateList;
    std::vector<engine::Template> flyingEffectTemplateList;
    std::vector<engine::Template> textEffectTemplateList;

    engine::GameObject* ShowIdleEffect(IdleEffectType kind, engine::GameObject& parent) override;
    void ShowTextEffect(TextEffectType kind, engine::GameObject& parent, const std::string& text) override;
    void ShowFlyingEffect(FlyingEffectType kind, engine::GameObject& parent, engine::Vec2 destination,
                          float flyingTime) override;
    void SetMarkImage(engine::GameObject& mark, bool isCenter, int number, bool isBingo) override;
    void GiveBack(engine::GameObject& effect) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::GameObject* Generate(const std::vector<engine::Template>& list, int kind,
                                        engine::GameObject& parent);
};
