/*
 * Builds the queue of ball views when the tube wakes, gives it one sprite per letter, then listens
 * for called balls. Each event's letter and number go straight into the queue, which works on the
 * views.
 */
#include "client/core/scene/views/BingoBallsTubeView.h"

#include "client/core/scene/CoreSceneObjectsLocator.h"

namespace Tarsel::Code::Infrastructure::Views {

void BingoBallsTubeView::Awake() {
    auto* marker = bingoBallAppearancePosition.Get();
    // Without a marker the balls use a default position.
    engine::Vec2 appearance = marker ? marker->GetTransform().AnchoredPosition() : engine::Vec2{};
    _bingoBallViewsQueue = std::make_unique<Collections::BingoBallViewsQueue>(GetGameObject(), bingoBallTemplate,
                                                                              PooledBallsCount, appearance);
    _bingoBallViewsQueue->SetBBallSprite(ballSprites[0]);
    _bingoBallViewsQueue->SetIBallSprite(ballSprites[1]);
    _bingoBallViewsQueue->SetNBallSprite(ballSprites[2]);
    _bingoBallViewsQueue->SetGBallSprite(ballSprites[3]);
    _bingoBallViewsQueue->SetOBallSprite(ballSprites[4]);
    // Subscribed last, because the handler uses the queue without a null check. With no source the
    // tube gets no balls.
    if (auto* source = Core::CoreSceneObjectsLocator::Default().BingoBallsSource())
        source->BingoBallGenerated().Subscribe(this, &BingoBallsTubeView::OnBingoBallGenerated);
}

void BingoBallsTubeView::OnBingoBallGenerated(engine::Object&, const Events::Args::BingoBallGeneratedEventArgs& args) {
    _bingoBallViewsQueue->Enqueue(args.Ball.Letter(), args.Ball.Number());
}

}  // namespace Tarsel::Code::Infrastructure::Views
