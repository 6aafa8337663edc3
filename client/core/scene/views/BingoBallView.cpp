/*
 * Fills a ball with its number and sprite, then moves it down the tube one step at a time. The
 * step counter is the shared state: Appear sets it to 0, and MoveToNextPosition and Disappear each
 * add one before they tween to the matching height.
 */
#include "client/core/scene/views/BingoBallView.h"

#include <stdexcept>

#include "client/core/scene/views/SpriteSource.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tarsel::Code::Infrastructure::Views {

void BingoBallView::ApplyBingoBallModel(const Models::BingoBall* ball) {
    if (!ball) throw std::invalid_argument("ball");
    _numberText = std::to_string(ball->Number());
    if (auto* label = GetComponentInChildren<engine::Text>(true)) label->text = _numberText;
}

void BingoBallView::ApplyBallSprite(const std::string& sprite) {
    if (sprite.empty()) throw std::invalid_argument("sprite");
    _ballSprite = sprite;
    if (auto* image = GetComponentInChildren<engine::Image>(true)) image->sprite = SpriteSource::Get(sprite);
}

void BingoBallView::Appear(engine::Vec2 position) {
    _currentBallPosition = 0;
    auto& transform = GetTransform();
    // Only x lasts: y sets the starting height, and the tween below then brings the ball to height
    // 0.
    transform.SetAnchoredPosition({position.x, position.y + appearLift});
    GetGameObject().SetActive(true);
    engine::Tweens::AnchorMoveY(GetGameObject(), 0.0f, moveDuration);
}

void BingoBallView::MoveToNextPosition() {
    _currentBallPosition += 1;
    // The target comes from the counter, not the present height: the third step goes to 3 * -140 =
    // -420.
    engine::Tweens::AnchorMoveY(GetGameObject(), _currentBallPosition * -ballGapHeight, moveDuration);
}

void BingoBallView::Disappear() {
    _currentBallPosition += 1;
    engine::GameObject* object = &GetGameObject();
    // Hidden once it has slid out, which frees it for the pool.
    engine::Tweens::AnchorMoveY(*object, _currentBallPosition * -ballGapHeight, moveDuration).OnComplete([object] {
        object->SetActive(false);
    });
}

void BingoBallView::Disable() { GetGameObject().SetActive(false); }

// Disable, BingoBallDisabler and the end of Disappear's slide all clear this flag.
bool BingoBallView::IsDisabled() const { return !GetGameObject().ActiveSelf(); }

}  // namespace Tarsel::Code::Infrastructure::Views
