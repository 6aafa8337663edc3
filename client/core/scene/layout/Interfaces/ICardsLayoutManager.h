/*
 * Sets out a contract for one to four cards: each count has a const query for the container's
 * position and a call that receives that many card objects. Cards arrive as references, so they
 * must exist before a layout call is made. The interface holds no state and enforces no order
 * between the two.
 */
#pragma once
#include "engine/Geometry.h"

namespace engine {
class GameObject;
}

namespace Tarsel::Code::Infrastructure::Layout::Interfaces {

class ICardsLayoutManager {
public:
    virtual ~ICardsLayoutManager() = default;
    // The anchored position of each layout's container: where its cards are spawned.
    virtual engine::Vec2 SingleCardLayoutPosition() const = 0;
    virtual engine::Vec2 TwoCardsLayoutPosition() const = 0;
    virtual engine::Vec2 ThreeCardsLayoutPosition() const = 0;
    virtual engine::Vec2 FourCardsLayoutPosition() const = 0;
    virtual void LayoutOneCard(engine::GameObject& first) = 0;
    virtual void LayoutTwoCards(engine::GameObject& first, engine::GameObject& second) = 0;
    virtual void LayoutThreeCards(engine::GameObject& first, engine::GameObject& second, engine::GameObject& third) = 0;
    virtual void LayoutFourCards(engine::GameObject& first, engine::GameObject& second, engine::GameObject& third,
                                 engine::GameObject& fourth) = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Layout::Interfaces
