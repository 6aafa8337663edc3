/*
 * Declares the tube component: the scene supplies the template, the sprites and the start marker,
 * and Awake turns them into a queue of pooled ball views.
 */
#pragma once
#include <array>
#include <memory>
#include <string>

#include "client/core/rules/events/args/BingoBallGeneratedEventArgs.h"
#include "client/core/scene/collections/BingoBallViewsQueue.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/base/Handle.h"

namespace Tarsel::Code::Infrastructure::Views {

// The column of the last six called balls.
class BingoBallsTubeView final : public engine::Component {
public:
    // One more than BingoBallView::MaxBallsCount, as a ball sliding out stays active until its
    // tween ends.
    static constexpr int PooledBallsCount = 7;

    // Scene wiring.
    engine::Template bingoBallTemplate;
    std::array<std::string, 5> ballSprites;  // B, I, N, G, O
    engine::Handle<engine::GameObject> bingoBallAppearancePosition;

    const Collections::BingoBallViewsQueue* Queue() const { return _bingoBallViewsQueue.get(); }

protected:
    void Awake() override;

private:
    void OnBingoBallGenerated(engine::Object& sender, const Events::Args::BingoBallGeneratedEventArgs& args);

    // Null until Awake has run, so Queue() returns null before then.
    std::unique_ptr<Collections::BingoBallViewsQueue> _bingoBallViewsQueue;
};

}  // namespace Tarsel::Code::Infrastructure::Views
