/*
 * Moves tweens and sequences to a given time, and lets handles configure the core they share. Seek
 * takes a time with the delay included, and ApplyAt turns it into a play number and a fraction of
 * that play. A plain tween applies the eased fraction, while a sequence turns it into a position
 * and seeks each child relative to its start, so sequences can nest. A child's length is read when
 * it is added, so its delay and loops must be set before that.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/TweenCore.h"

namespace engine {

// ---- TweenCore ----

std::int64_t TweenCore::LengthUs() const { return delayUs + durationUs * Plays(); }

bool TweenCore::Seek(std::int64_t tUs) {
    if (!TargetAlive()) return false;
    std::int64_t p = tUs - delayUs;
    if (p < 0) {
        // Rewinding inside a sequence: put the value back to where this tween began.
        if (started && _lastP > 0) ApplyAt(0);
        _lastP = p;
        return false;
    }
    bool forever = loops < 0 && !inSequence;
    std::int64_t full = durationUs * Plays();
    bool atEnd = !forever && p >= full;
    // Without this, a sequence running on past a finished child would reapply its end value each
    // step and overwrite later tweens of the same property.
    if (atEnd && completed && _lastP >= full) return true;  // already shown at its end
    if (!started) {
        started = true;
        if (capture) capture();
    }
    // Overshoot is cut off: a 1 s tween sought to 1.01 s is applied at exactly 1 s.
    ApplyAt(atEnd ? full : p);
    _lastP = p;
    if (onUpdate) onUpdate();
    if (atEnd && !completed) {
        // Set before the callback, so a Kill(true) made inside it finds the tween inactive and
        // cannot complete it twice.
        completed = true;
        if (onComplete) onComplete();
    }
    return atEnd;
}

void TweenCore::ApplyAt(std::int64_t pUs) {
    int plays = Plays();
    bool forever = loops < 0 && !inSequence;
    long cycle = 0;
    double frac = 1;
    // The end belongs to the last play. Two plays of 1 s at 2 s give cycle 1 with fraction 1,
    // where plain division would give cycle 2 with fraction 0. The branch also keeps a zero
    // duration out of the division.
    if (durationUs <= 0 || (!forever && pUs >= durationUs * plays)) {
        cycle = plays - 1;
    } else {
        cycle = static_cast<long>(pUs / durationUs);
        frac = static_cast<double>(pUs - cycle * durationUs) / static_cast<double>(durationUs);
    }
    // Odd yoyo plays run backwards: 1.25 s into 1 s plays is cycle 1, fraction 0.25, so x is 0.75.
    // An even number of plays therefore ends at the start value.
    bool forward = !(loopType == LoopType::Yoyo && cycle % 2 == 1);
    float x = static_cast<float>(forward ? frac : 1 - frac);
    if (!isSequence) {
        ApplyProgress(x);
        return;
    }
    // Going from 0.9 s to 1.1 s in a 1 s loop drives the children to 1 s, then to 0, then to 0.1
    // s, so no callback near the end is missed. Clearing completed lets callbacks fire again on
    // each forward pass; a backward pass leaves it set, so they stay silent.
    if (cycle != _cycle) {
        if (_cycle >= 0 && _cycleForward) DriveChildren(durationUs);  // finish the last pass
        if (forward) {
            for (auto& c : children) c.tween->completed = false;
            if (_cycle >= 0) DriveChildren(0);  // restart from the top
        }
        _cycle = cycle;
        _cycleForward = forward;
    }
    // Linear timelines stay in whole microseconds so callbacks land on the exact frame.
    std::int64_t inCycle = durationUs <= 0 ? durationUs : std::min(durationUs, pUs - cycle * durationUs);
    if (ease == Ease::Linear)
        DriveChildren(forward ? inCycle : durationUs - inCycle);
    else
        DriveChildren(static_cast<std::int64_t>(std::llround(Evaluate(ease, x) * static_cast<double>(durationUs))));
}

void TweenCore::ApplyProgress(float x) {
    if (apply) apply(Evaluate(ease, x));
}

void TweenCore::DriveChildren(std::int64_t posUs) {
    // Backwards the later children go first so the earlier ones, which own those times, win.
    if (posUs >= _lastPos) {
        for (std::size_t i = 0; i < children.size(); ++i) children[i].tween->Seek(posUs - children[i].startUs);
    } else {
        for (std::size_t i = children.size(); i-- > 0;) children[i].tween->Seek(posUs - children[i].startUs);
    }
    _lastPos = posUs;
}

void TweenCore::ForceComplete() {
    if (!Active()) return;
    // A finite tween takes the normal path through Seek. An endless one never reaches an end
    // there, so below it is put at the end of one play and completed by hand.
    if (loops >= 0) {
        Seek(LengthUs());
        return;
    }
    if (!started) {
        started = true;
        if (capture) capture();
    }
    if (isSequence)
        DriveChildren(durationUs);
    else
        ApplyProgress(1);
    if (onUpdate) onUpdate();
    completed = true;
    if (onComplete) onComplete();
}

void TweenCore::AddChild(std::shared_ptr<TweenCore> child, std::int64_t startUs) {
    child->inSequence = true;
    // The timeline grows only if the child ends later: 0.5 s placed at 0.8 s stretches 1 s to 1.3
    // s.
    durationUs = std::max(durationUs, startUs + child->LengthUs());
    children.push_back({std::move(child), startUs});
}

// ---- Tween ----

Tween& Tween::SetEase(Ease ease) {
    if (_core) _core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_core) _core->delayUs = std::max<std::int64_t>(0, ToMicros(seconds));
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (_core) {
        // Any negative count means forever, and 0 becomes one play.
        _core->loops = count < 0 ? -1 : std::max(1, count);
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (_core) _core->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (_core) _core->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (_core) _core->onUpdate = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!_core || _core->killed) return;
    // This must come before killed is set, since ForceComplete does nothing on an inactive tween.
    if (complete) _core->ForceComplete();
    _core->killed = true;
}

void Tween::Pause() {
    if (_core) _core->paused = true;
}

void Tween::Play() {
    if (_core) _core->paused = false;
}

bool Tween::IsActive() const { return _core && _core->Active(); }
float Tween::Duration() const { return _core ? static_cast<float>(_core->durationUs / 1e6) : 0; }

// ---- Sequence ----

Sequence& Sequence::Append(Tween tween) {
    if (_core && tween) {
        // Saved first because AddChild moves the end. Appending 0.5 s to a 1 s timeline stores 1
        // s, where a following Join starts, and not 1.5 s.
        _core->lastAppendStartUs = _core->durationUs;
        _core->AddChild(tween.Core(), _core->durationUs);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (_core && tween) _core->AddChild(tween.Core(), _core->lastAppendStartUs);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
    if (_core && tween) _core->AddChild(tween.Core(), std::max<std::int64_t>(0, ToMicros(at)));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The last append start is left alone, so a Join after an interval still starts with the last
    // appended tween.
    if (_core) _core->durationUs += std::max<std::int64_t>(0, ToMicros(seconds));
    return *this;
}

static std::shared_ptr<TweenCore> CallbackCore(std::function<void()> fn) {
    // With zero length and nothing to apply, the tween is at its end as soon as the playhead
    // reaches its start, and onComplete fires there.
    auto call = std::make_shared<TweenCore>();
    call->onComplete = std::move(fn);
    return call;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (_core) _core->AddChild(CallbackCore(std::move(fn)), _core->durationUs);
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (_core) _core->AddChild(CallbackCore(std::move(fn)), std::max<std::int64_t>(0, ToMicros(at)));
    return *this;
}

}  // namespace engine
