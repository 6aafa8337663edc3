#pragma once
#include <string>

#include "client/match/FlyingEffectType.h"
#include "client/match/IdleEffectType.h"
#include "client/match/TextEffectType.h"
#include "engine/Geometry.h"

namespace engine {
class GameObject;
}

namespace Tarsel::Code::Infrastructure::Views::Interfaces {

// The match's effects as the cards use them: pooled objects shown under a parent.
class IEffectsService {
public:
    virtual ~IEffectsService() = default;
    // Never null for a kind that has a template: the card keeps the handle to give it back.
    virtual engine::GameObject* ShowIdleEffect(IdleEffectType kind, engine::GameObject& parent) = 0;
    virtual void ShowTextEffect(TextEffectType kind, engine::GameObject& parent, const std::string& text) = 0;
    // Starts under `parent`, flies to `destination` (world) and gives itself back on arrival.
    virtual void ShowFlyingEffect(FlyingEffectType kind, engine::GameObject& parent, engine::Vec2 destination,
                                  float flyingTime) = 0;
    // The daub or bingo image of a mark, with the number or the free-centre picture.
    virtual void SetMarkImage(engine::GameObject& mark, bool isCenter, int number, bool isBingo) = 0;
    virtual void GiveBack(engine::GameObject& effect) = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Views::Interfaces
