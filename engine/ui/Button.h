#pragma once
#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

struct ButtonClick {
    Vec2 position;  // where the pointer was released, output pixels
};

class Button final : public Selectable, public PointerClickHandler {
public:
    Event<ButtonClick> onClick;

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
