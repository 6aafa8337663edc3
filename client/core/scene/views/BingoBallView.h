#pragma once
#include <string>

#include "client/core/rules/models/BingoBall.h"
#include "engine/Component.h"
#include "engine/Geometry.h"

namespace Tarsel::Code::Infrastructure::Views {

// One ball in the tube: the newest sits at height 0, older ones 140 lower each.
class BingoBallView final : public engine::Component {
public:
    static constexpr int MaxBallsCount = 6;
    static constexpr float ballGapHeight = 140.0f;
    static constexpr float appearLift = 130.0f;
    static constexpr float moveDuration = 1.0f;

    // Throw std::invalid_argument naming "ball" / "sprite" when given none.
    void ApplyBingoBallModel(const Models::BingoBall* ball);
    void ApplyBallSprite(const std::string& sprite);
    void Appear(engine::Vec2 position);
    void MoveToNextPosition();
    void Disappear();
    void Disable();
    bool IsDisabled() const;

    const std::string& NumberText() const { return _numberText; }
    const std::string& BallSprite() const { return _ballSprite; }
    int CurrentBallPosition() const { return _currentBallPosition; }

private:
    std::string _numberText;
    std::string _ballSprite;
    int _currentBallPosition = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Views
