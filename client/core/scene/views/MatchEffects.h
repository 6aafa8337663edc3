#pragma once
#include "client/core/scene/views/Interfaces/IEffectsService.h"

namespace Tarsel::Code::Infrastructure::Views {

// The look of the cards' effects, drawn with the match pictures: daub and bingo marks with
// their number, the missed-number mark, items lying on cells, bursts, flying items and the
// floating penalty text. Marks and items stay until given back; the rest remove themselves.
class MatchEffects final : public Interfaces::IEffectsService {
public:
    engine::GameObject* ShowIdleEffect(IdleEffectType kind, engine::GameObject& parent) override;
    void ShowTextEffect(TextEffectType kind, engine::GameObject& parent, const std::string& text) override;
    void ShowFlyingEffect(FlyingEffectType kind, engine::GameObject& parent, engine::Vec2 destination,
                          float flyingTime) override;
    void SetMarkImage(engine::GameObject& mark, bool isCenter, int number, bool isBingo) override;
    void GiveBack(engine::GameObject& effect) override;

    // Sizes on the 720 x 1280 reference, for a 112-unit cell.
    static constexpr float itemSize = 50;
    static constexpr float missBadgeSize = 40;
    static constexpr float burstSize = 300;
};

}  // namespace Tarsel::Code::Infrastructure::Views
