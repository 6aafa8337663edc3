#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

// Shows its own object while a toggle is on.
class ToggleObject final : public engine::Component {
public:
    void SetToggleObject(bool isOn) { GetGameObject().SetActive(isOn); }
};
