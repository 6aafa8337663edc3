#pragma once
#include <functional>
#include <memory>

#include "engine/Ease.h"

namespace engine {

class TweenCore;

enum class LoopType { Restart, Yoyo };

// Handle to a running tween (made by the functions in Tweens.h). A tween starts the frame it
// is made and advances from the next frame on; it captures its start value when its delay
// has passed. It dies with its target object: no setter or callback runs after the target
// is destroyed. The default ease is OutQuad.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count: number of plays (1 = once), -1 forever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetIgnoreTimeScale(bool ignore = true);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);

    // Stops the tween; with complete, first jumps to the end value and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const;   // neither finished nor killed, and its target still exists
    float Duration() const;  // one play, without the delay
    explicit operator bool() const { return _core != nullptr; }
    const std::shared_ptr<TweenCore>& Core() const { return _core; }

protected:
    std::shared_ptr<TweenCore> _core;
};

// A timeline of tweens, intervals and callbacks, itself a tween (loops, delay, OnComplete,
// Kill and WaitTween all apply). A tween put in a sequence is driven only by it.
class Sequence : public Tween {
public:
    using Tween::Tween;
    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);  // starts with the last appended one
    Sequence& Insert(float at, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);
};

}  // namespace engine
