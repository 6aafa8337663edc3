/*
 * Add stores each ball's resting place, and Update writes that place plus a sine offset instead of
 * adding to the current position, so errors cannot build up. A destroyed ball is skipped but keeps
 * its index, so its neighbours keep their phase.
 */
#include "client/app/BobbingBalls.h"

#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Time.h"

void BobbingBalls::Add(engine::GameObject& ball) { _balls.push_back({&ball, ball.GetTransform().AnchoredPosition()}); }

void BobbingBalls::Update() {
    _time += engine::Time::DeltaTime();
    const float beat = 2 * std::numbers::pi_v<float> * _time / period;
    for (std::size_t i = 0; i < _balls.size(); ++i) {
        engine::GameObject* ball = _balls[i].object.Get();
        if (!ball) continue;
        const float lift = amplitude * std::sin(beat + phaseStep * static_cast<float>(i));
        ball->GetTransform().SetAnchoredPosition(_balls[i].rest + engine::Vec2{0, lift});
    }
}
