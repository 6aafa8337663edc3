/*
 * Renders notes into a buffer of float samples. Add computes each sample from an oscillator, a
 * pitch and an envelope, and sums it onto what is already there, so notes may overlap and pass 1
 * until Normalise rescales the whole mix. Noise notes draw from one generator per track, so
 * reordering them changes the sound even with the same seed.
 */
#include "tools/synth/Track.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// The release fades from the level reached at `held`, not from sustain: with attack 0.1 and held
// 0.05 it starts at 0.5. A zero attack or decay fails its comparison and so is never a divisor.
float Level(const Envelope& e, float t, float held) {
    auto rising = [&e](float x) {
        if (x < e.attack) return x / e.attack;
        x -= e.attack;
        return x < e.decay ? 1 - (1 - e.sustain) * x / e.decay : e.sustain;
    };
    if (t < held) return rising(t);
    return std::max(0.0f, rising(held) * (1 - (t - held) / e.release));
}

// Smooths the jump of a square or saw wave over one sample, so high notes do not alias.
float PolyBlep(float t, float dt) {
    // `t` is the phase in [0, 1) and `dt` its step per sample. At phase 0 this gives -1, which
    // turns a square's 1 into 0, the middle of the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

// Xorshift would stay at zero for ever, hence `| 1`; seeds 2 and 3 therefore give the same noise.
Track::Track(float seconds, bool loop, std::uint32_t seed)
    : _samples(static_cast<std::size_t>(seconds * kSampleRate), 0.0f), _loop(loop), _noise(seed | 1) {}

float Track::NextNoise() {
    // xorshift: the same seed gives the same clip on every machine.
    _noise ^= _noise << 13;
    _noise ^= _noise >> 17;
    _noise ^= _noise << 5;
    return static_cast<float>(_noise) / 2147483648.0f - 1.0f;
}

void Track::Add(const Note& note) {
    // Also keeps the modulo below from dividing by zero.
    if (_samples.empty()) return;
    const float total = note.length + note.env.release;
    const auto first = static_cast<long>(note.start * kSampleRate);
    const auto count = static_cast<long>(total * kSampleRate);
    const long size = static_cast<long>(_samples.size());
    float phase = 0, previousNoise = 0;
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (at >= size) {
            if (!_loop) break;
            at %= size;
        }
        const float t = static_cast<float>(i) / kSampleRate;
        // The glide moves by equal ratios and spans the release too: 440 to 880 passes about 622
        // halfway.
        float freq = note.freqEnd > 0 ? note.freq * std::pow(note.freqEnd / note.freq, t / total) : note.freq;
        if (note.vibrato > 0) freq *= std::pow(2.0f, note.vibrato * std::sin(kTwoPi * 6 * t) / 12);
        const float dt = freq / kSampleRate;
        // Summing steps keeps the wave continuous while glide or vibrato changes the frequency.
        phase += dt;
        phase -= std::floor(phase);
        float v = 0;
        switch (note.wave) {
            case Wave::Sine: v = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: v = 4 * std::abs(phase - 0.5f) - 1; break;
            case Wave::Square: {
                // Shifted half a cycle, so the falling edge at 0.5 lands on 0, where PolyBlep
                // expects a jump.
                const float half = phase + 0.5f - std::floor(phase + 0.5f);
                v = ((phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(half, dt)) * 0.6f;
                break;
            }
            case Wave::Saw: v = (2 * phase - 1 - PolyBlep(phase, dt)) * 0.6f; break;
            case Wave::Noise: {
                // The first difference of white noise is brighter, like a hi-hat or a shaker.
                const float n = NextNoise();
                v = (n - previousNoise) * 0.5f;
                previousNoise = n;
                break;
            }
        }
        _samples[at] += v * note.gain * Level(note.env, t, note.length);
    }
}

void Track::Normalise(float peak) {
    float loudest = 0;
    for (float s : _samples) loudest = std::max(loudest, std::abs(s));
    // A silent mix stays as it is instead of dividing by zero.
    if (loudest <= 0) return;
    for (float& s : _samples) s *= peak / loudest;
}

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12); }

}  // namespace synth
