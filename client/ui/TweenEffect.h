#pragma once
#include "engine/Component.h"

// A pulse each time its object becomes active: up to 1.2 and back to 1, 0.3 s each way.
class TweenEffect : public engine::Component {
protected:
    void OnEnable() override;
};

// The end-of-list mark pulses the same way.
class EndMark final : public TweenEffect {};
