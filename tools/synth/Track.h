#pragma once
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Attack, decay to the sustain level, hold, release; times in seconds.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.08f;
    float sustain = 0.6f;
    float release = 0.08f;
};

struct Note {
    float start = 0;      // seconds
    float length = 0.1f;  // seconds before the release begins
    float freq = 440;
    float freqEnd = 0;  // 0: no glide
    Wave wave = Wave::Sine;
    float gain = 0.3f;
    Envelope env;
    float vibrato = 0;  // depth in semitones at 6 Hz
};

// A mono mix buffer. A looping track wraps what sounds past its end onto its start, so the
// bed repeats without a seam.
class Track {
public:
    Track(float seconds, bool loop, std::uint32_t seed);

    void Add(const Note& note);
    // Scales the mix so its loudest sample reaches `peak`.
    void Normalise(float peak);
    const std::vector<float>& Samples() const { return _samples; }
    bool Loops() const { return _loop; }

private:
    float NextNoise();

    std::vector<float> _samples;
    bool _loop;
    std::uint32_t _noise;
};

// Equal-tempered pitch of a MIDI note (69 = A 440 Hz).
float Midi(float note);

}  // namespace synth
