#pragma once
#include <array>
#include <vector>

#include "client/core/scene/layout/Interfaces/ICardsLayoutManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/base/Handle.h"

namespace Tarsel::Code::Infrastructure::Layout {

// Puts the created cards into the container of their layout. Each container places its
// cards on its slots, in order.
class CardsLayoutManager final : public engine::Component, public Interfaces::ICardsLayoutManager {
public:
    struct Container {
        engine::Handle<engine::GameObject> object;
        std::vector<engine::Vec2> slots;  // anchored positions of the cards, in order
    };
    // Scene wiring: the one-, two-, three- and four-card containers.
    std::array<Container, 4> containers;

    engine::Vec2 SingleCardLayoutPosition() const override { return PositionOf(0); }
    engine::Vec2 TwoCardsLayoutPosition() const override { return PositionOf(1); }
    engine::Vec2 ThreeCardsLayoutPosition() const override { return PositionOf(2); }
    engine::Vec2 FourCardsLayoutPosition() const override { return PositionOf(3); }
    void LayoutOneCard(engine::GameObject& first) override;
    void LayoutTwoCards(engine::GameObject& first, engine::GameObject& second) override;
    void LayoutThreeCards(engine::GameObject& first, engine::GameObject& second, engine::GameObject& third) override;
    void LayoutFourCards(engine::GameObject& first, engine::GameObject& second, engine::GameObject& third,
                         engine::GameObject& fourth) override;

protected:
    void Awake() override;

private:
    engine::Vec2 PositionOf(int container) const;
    void Layout(int container, const std::vector<engine::GameObject*>& cards);
};

}  // namespace Tarsel::Code::Infrastructure::Layout
