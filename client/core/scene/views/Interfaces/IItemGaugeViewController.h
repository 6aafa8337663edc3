#pragma once
#include "client/core/rules/events/args/CardNumberMarkedEventArgs.h"

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace Tarsel::Code::Infrastructure::Views::Interfaces {

// What the cards need of the power-up gauge: it hears every daub, and flying effects start
// at its item icon.
class IItemGaugeViewController {
public:
    virtual ~IItemGaugeViewController() = default;
    virtual void OnNumberMarked(engine::Object& sender, const Events::Args::CardNumberMarkedEventArgs& args) = 0;
    virtual engine::GameObject* ItemIcon() = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Views::Interfaces
