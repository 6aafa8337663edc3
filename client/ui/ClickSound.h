#pragma once
#include "engine/Component.h"
#include "engine/ui/PointerHandlers.h"

// Plays the common touch sound when its element is clicked.
class ClickSound final : public engine::Component, public engine::PointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData&) override;
};
