#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/base/Handle.h"

// Lets each ball of the title's logo float up and down on its own beat, out of step with its
// neighbours, around where the layout put it.
class BobbingBalls final : public engine::Component {
public:
    static constexpr float amplitude = 7;     // reference units
    static constexpr float period = 1.8f;     // seconds
    static constexpr float phaseStep = 0.9f;  // radians from one ball to the next

    void Add(engine::GameObject& ball);

protected:
    void Update() override;

private:
    struct Ball {
        engine::Handle<engine::GameObject> object;
        engine::Vec2 rest;
    };
    std::vector<Ball> _balls;
    float _time = 0;
};
