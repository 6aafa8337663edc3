/*
 * Plays keyed animation by writing sampled values straight to object properties. Play selects a
 * state, sets the clock and shows the pose at once; Update then adds scaled frame time and shows
 * the new pose until the length is reached, or wraps for a loop. Both go through Apply, which
 * samples the tracks that have keys and hands the values to Set. The clock is kept in whole
 * microseconds, and sampling relies on the key order that AddState establishes.
 */
#include "engine/fx/Animator.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

using Value = std::array<float, 4>;

// Needs at least one key, since front and back are read unchecked; Apply skips empty tracks for
// this reason.
Value Sample(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave time strictly between the first and last key, so next is never begin
    // or end and next - 1 is valid. With keys at 0, 1 and 2 and time 1, next is the key at 2 and
    // prev the key at 1.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    // Active switches at the key rather than blending.
    if (track.property == AnimatedProperty::Active) return prev->value;
    float span = next->time - prev->time;
    // Keys of 10 at 1 s and 30 at 3 s, sampled at 1.5 s, give t = 0.25 and a value of 15.
    float t = span > 0 ? (time - prev->time) / span : 1;
    Value out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = prev->value[i] + (next->value[i] - prev->value[i]) * t;
    return out;
}

// Clamping comes before the narrowing cast, which would otherwise wrap: 300 would become 44
// instead of 255.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

void Set(GameObject& target, AnimatedProperty property, const Value& v) {
    RectTransform& t = target.GetTransform();
    switch (property) {
        case AnimatedProperty::Position: t.SetAnchoredPosition({v[0], v[1]}); break;
        case AnimatedProperty::Scale: t.SetLocalScale(Vec2{v[0], v[1]}); break;
        case AnimatedProperty::Rotation: t.SetLocalRotation(v[0]); break;
        case AnimatedProperty::Alpha:
            // A group stores its own alpha and writes it again when enabled, so a value set past
            // it would be lost. A disabled group only stores the value.
            if (auto* group = target.GetComponent<CanvasGroup>())
                group->SetAlpha(v[0]);
            else
                target.SetRenderAlpha(v[0]);
            break;
        case AnimatedProperty::Color:
            if (auto* graphic = target.GetComponent<Graphic>())
                graphic->SetColor({Channel(v[0]), Channel(v[1]), Channel(v[2]), Channel(v[3])});
            break;
        case AnimatedProperty::Active:
            // SetActive is called on a change only, not on each frame that the track holds its
            // value.
            if (bool on = v[0] > 0.5f; target.ActiveSelf() != on) target.SetActive(on);
            break;
    }
}

}  // namespace

// A state with a known name is replaced in its slot, so _current stays a valid index. The stable
// sort keeps keys of equal time in the order given, and the last of them holds from that time on.
void Animator::AddState(AnimationState state) {
    for (auto& track : state.tracks)
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (auto& s : _states) {
        if (s.name == state.name) {
            s = std::move(state);
            return;
        }
    }
    _states.push_back(std::move(state));
}

bool Animator::HasState(std::string_view name) const {
    return std::any_of(_states.begin(), _states.end(), [&](const AnimationState& s) { return s.name == name; });
}

bool Animator::Play(std::string_view name, float normalizedTime) {
    auto it = std::find_if(_states.begin(), _states.end(), [&](const AnimationState& s) { return s.name == name; });
    if (it == _states.end()) {
        spdlog::warn("{}: no animation state '{}'", GetGameObject().Path(), name);
        return false;
    }
    _current = static_cast<int>(it - _states.begin());
    _timeUs = ToMicros(std::clamp(normalizedTime, 0.0f, 1.0f) * static_cast<double>(it->length));
    _playing = true;
    // Update skips the frame with this number, so the starting pose is not advanced in the frame
    // that shows it.
    _playedFrame = GetEngine().GetClock().frameCount;
    Apply(_timeUs / 1e6);
    return true;
}

const AnimationState* Animator::Current() const {
    // The pointer leads into _states, so an AddState that grows the vector can invalidate it.
    return _current >= 0 ? &_states[static_cast<std::size_t>(_current)] : nullptr;
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    const AnimationState* s = Current();
    return s ? s->name : none;
}

float Animator::CurrentStateLength() const {
    const AnimationState* s = Current();
    return s ? s->length : 0;
}

float Animator::NormalizedTime() const {
    const AnimationState* s = Current();
    // A state without length counts as finished, which also avoids dividing by zero.
    if (!s || s->length <= 0) return s ? 1.0f : 0.0f;
    return static_cast<float>(std::min(1.0, _timeUs / 1e6 / s->length));
}

void Animator::Apply(double seconds) {
    const AnimationState* s = Current();
    if (!s) return;
    for (const AnimationTrack& track : s->tracks) {
        if (track.keys.empty()) continue;
        GameObject* target = track.path.empty() ? &GetGameObject() : GetGameObject().Find(track.path);
        if (target) Set(*target, track.property, Sample(track, static_cast<float>(seconds)));
    }
}

void Animator::Update() {
    const AnimationState* s = Current();
    if (!_playing || !s) return;
    // The frame of Play shows the first pose; time runs from the next frame.
    if (GetEngine().GetClock().frameCount == _playedFrame) return;
    // Rounds to whole microseconds each frame: 16667 at speed 0.5 adds 8334.
    _timeUs += std::llround(GetEngine().GetClock().deltaUs * static_cast<double>(speed));
    std::int64_t lengthUs = ToMicros(s->length);
    if (s->loop && lengthUs > 0) {
        // The overshoot carries into the next round: 1.01 s in a loop of 1 s continues at 0.01 s.
        // A loop of zero length never gets here and ends like a plain state.
        _timeUs %= lengthUs;
        Apply(_timeUs / 1e6);
        return;
    }
    if (_timeUs < lengthUs) {
        Apply(_timeUs / 1e6);
        return;
    }
    _timeUs = lengthUs;
    Apply(s->length);
    // Cleared before the event, so a handler that calls Play is not stopped again on return. The
    // name is copied because a handler may also call AddState and move or replace the state.
    _playing = false;
    std::string name = s->name;
    onStateEnd.Raise(*this, {name});
}

}  // namespace engine
