/*
 * Draws a ball on a repeating timer while the match is playing and announces it. Awake makes the
 * generator and enables the source, then Begin starts the timer. Stop clears the flag that only
 * Awake sets, so a later Begin alone brings no more balls.
 */
#include "client/core/scene/generators/BingoBallsSource.h"

#include "client/core/rules/SoundPlayer.h"
#include "engine/GameObject.h"

namespace Tarsel::Code::Infrastructure::Generators {

void BingoBallsSource::Awake() {
    _bingoBallGenerator = std::make_unique<BingoBallGenerator>(_random);
    _enabled = true;
}

void BingoBallsSource::Begin(float frequency) {
    InvokeRepeating([this] { RequestNextBingoBall(); }, 0.1f, frequency, "RequestNextBingoBall");
}

void BingoBallsSource::Stop() {
    _enabled = false;
    GetGameObject().SetActive(false);
}

int BingoBallsSource::GetRemainBallCount() const {
    return _bingoBallGenerator ? _bingoBallGenerator->GetRemainBallCount() : 0;
}

void BingoBallsSource::RequestNextBingoBall() {
    if (!match || match->currentGameState != GameState::Playing || !_enabled) return;
    if (GetRemainBallCount() == 0) return;
    Models::BingoBall ball = _bingoBallGenerator->GenerateRandomBingoBall();
    // Subscribers run before lastGeneratedNumber is updated below, so during the event it does not
    // yet hold this ball's number.
    _generated.Raise(*this, {ball});
    Core::SoundPlayer::Current().PlayVoice(ball.Number());
    match->lastGeneratedNumber = ball.Number();
}

}  // namespace Tarsel::Code::Infrastructure::Generators
