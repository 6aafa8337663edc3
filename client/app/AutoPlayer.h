#pragma once
#include <cstdio>
#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
}
class Popup;

// Plays whole matches by itself through the real screens, as a person would: it touches the
// objects a player touches (the guest button, the lobby's play button, a card count, the
// video or start button, called numbers and now and then a wrong one, the result's quit) and
// prints one line of JSON per match. A screen that does not come in time ends the run.
class AutoPlayer final : public engine::Component {
public:
    static constexpr int framesBetweenLooks = 25;
    static constexpr double screenSeconds = 60;  // game time a screen may take to come
    static constexpr double matchSeconds = 900;  // and a whole match

    int matches = 1;
    int cards = 4;
    std::FILE* out = stdout;

    bool Finished() const { return _finished; }
    int ExitCode() const { return _exitCode; }

protected:
    void Update() override;

private:
    enum class Step { Title, Lobby, GameStart, PowerUp, Match, Result };

    void Look();
    void Expect(Step step);
    bool Tap(engine::GameObject* object);
    void TapClose(Popup& popup);
    void Record();
    void Fail(const std::string& reason);

    Step _step = Step::Title;
    double _stepSince = 0;
    int _frames = 0;
    int _played = 0;
    bool _takeVideo = false, _videoTaken = false, _recorded = false;
    bool _finished = false;
    int _exitCode = 0;
};
