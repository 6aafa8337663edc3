/*
 * Shows called balls as a short moving queue drawn from a fixed set of views. The pool builds its
 * views inactive at construction. Enqueue sends the oldest ball off when the queue is full, shifts
 * the rest, then takes a free view, fills it and makes it appear. A view can be reused once it
 * reports itself disabled.
 */
#include "client/core/scene/collections/BingoBallViewsQueue.h"

#include <stdexcept>

namespace Tarsel::Code::Infrastructure::Collections {

BingoBallViewsQueue::BingoBallObjectPool::BingoBallObjectPool(engine::GameObject& parent,
                                                              const engine::Template& ballTemplate, int count) {
    if (count <= 0)
        throw std::invalid_argument("Can't initialize objects pool. Instances count should be greater than zero");
    for (int i = 0; i < count; ++i) {
        engine::GameObject& object = engine::Instantiate(ballTemplate, &parent);
        object.SetName("BingoBallView_" + std::to_string(i));
        object.GetTransform().SetLocalScale(1.0f);
        auto* view = object.GetComponent<Views::BingoBallView>();
        if (!view) view = &object.AddComponent<Views::BingoBallView>();
        object.SetActive(false);
        _bingoBallsPool.emplace_back(view);
    }
}

Views::BingoBallView& BingoBallViewsQueue::BingoBallObjectPool::GetFree() {
    for (auto& handle : _bingoBallsPool)
        if (auto* view = handle.Get(); view && view->IsDisabled()) return *view;
    throw std::runtime_error("there are not enough polled objects");
}

BingoBallViewsQueue::BingoBallViewsQueue(engine::GameObject& parent, const engine::Template& ballTemplate,
                                         int ballsCount, engine::Vec2 appearancePosition)
    : _bingoBallObjectPool(parent, ballTemplate, ballsCount),
      _maxBallsInQueue(ballsCount - 1),
      _generatedBallAppearancePosition(appearancePosition) {}

void BingoBallViewsQueue::SetSpriteForLetter(Models::BingoLetter letter, const std::string& sprite) {
    _bingoLetterToSprite[letter] = sprite;
}

void BingoBallViewsQueue::Enqueue(Models::BingoLetter letter, int number) {
    // The limit is one less than the pool, which leaves a spare view while the oldest ball is
    // leaving. With 7 pooled, a full queue of 6 drops to 5, one view is leaving and one is free.
    // If an earlier ball is also still leaving, GetFree finds nothing and throws.
    if (static_cast<int>(_ballsQueue.size()) >= _maxBallsInQueue) {
        if (auto* oldest = _ballsQueue.front().Get()) oldest->Disappear();
        _ballsQueue.pop_front();
    }
    // Runs before the new ball joins the queue, so only the balls already on show move.
    for (auto& handle : _ballsQueue)
        if (auto* ball = handle.Get()) ball->MoveToNextPosition();
    Views::BingoBallView& ball = _bingoBallObjectPool.GetFree();
    // The model lives on the stack, so the view must take what it needs from the pointer during
    // the call.
    Models::BingoBall model(letter, number);
    ball.ApplyBingoBallModel(&model);
    auto sprite = _bingoLetterToSprite.find(letter);
    ball.ApplyBallSprite(sprite == _bingoLetterToSprite.end() ? std::string() : sprite->second);
    _ballsQueue.emplace_back(ball);
    ball.Appear(_generatedBallAppearancePosition);
}

}  // namespace Tarsel::Code::Infrastructure::Collections
