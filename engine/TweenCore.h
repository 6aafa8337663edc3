#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Tween.h"

namespace engine {

class GameObject;

// The state behind a Tween handle. Times are whole microseconds, like the clock, so a tween
// of 1 s ends exactly on the 50th frame of 20 ms.
class TweenCore {
public:
    // Set up by the factories.
    GameObject* target = nullptr;
    std::weak_ptr<const void> targetLife;
    bool hasTarget = false;
    std::int64_t durationUs = 0;
    std::int64_t delayUs = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    std::function<void()> capture;     // start value, once the delay has passed
    std::function<void(float)> apply;  // eased progress
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Sequence content.
    struct Child {
        std::shared_ptr<TweenCore> tween;
        std::int64_t startUs;
    };
    bool isSequence = false;
    std::vector<Child> children;
    std::int64_t lastAppendStartUs = 0;

    // Play state.
    std::int64_t elapsedUs = 0;  // delay included
    int createdFrame = 0;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool inSequence = false;

    bool TargetAlive() const { return !hasTarget || !targetLife.expired(); }
    bool Active() const { return !killed && !completed && TargetAlive(); }
    // Delay plus every play; a tween looping forever counts one play inside a sequence.
    std::int64_t LengthUs() const;

    // Moves the playhead to `tUs` (delay included), applying the value and running callbacks.
    // Returns true at or past the end.
    bool Seek(std::int64_t tUs);
    void ForceComplete();
    void AddChild(std::shared_ptr<TweenCore> child, std::int64_t startUs);

private:
    int Plays() const { return loops < 0 ? 1 : (loops == 0 ? 1 : loops); }
    void ApplyAt(std::int64_t pUs);  // pUs: time since the delay ended
    void ApplyProgress(float x);
    void DriveChildren(std::int64_t posUs);
    std::int64_t SequenceLengthUs() const;

    std::int64_t _lastP = -1;
    long _cycle = -1;
    bool _cycleForward = true;
    std::int64_t _lastPos = 0;
};

}  // namespace engine
