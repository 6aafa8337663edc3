#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/base/Event.h"
#include "engine/fx/AnimationState.h"

namespace engine {

struct AnimationEnded {
    std::string state;
};

// Plays named states on its object and children. A state played in a frame shows its first
// pose at once and advances from the next frame on, by scaled frame time; a state that does
// not loop holds its last pose and raises onStateEnd in the frame its length is reached.
class Animator final : public Component {
public:
    Event<AnimationEnded> onStateEnd;
    float speed = 1;

    void AddState(AnimationState state);
    bool HasState(std::string_view name) const;
    // False (and nothing changes) for an unknown state.
    bool Play(std::string_view name, float normalizedTime = 0);
    void Stop() { _playing = false; }

    bool IsPlaying() const { return _playing; }
    const std::string& CurrentState() const;
    float CurrentStateLength() const;  // seconds; 0 with no state
    float NormalizedTime() const;      // 0..1 through the state (loops wrap)

protected:
    void Update() override;

private:
    const AnimationState* Current() const;
    void Apply(double seconds);

    std::vector<AnimationState> _states;
    int _current = -1;
    std::int64_t _timeUs = 0;
    bool _playing = false;
    int _playedFrame = -1;
};

}  // namespace engine
