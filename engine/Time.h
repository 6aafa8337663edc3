#pragma once
#include <cstdint>

namespace engine {

// The frame clock, advanced by Engine::Tick. Times count whole microseconds so that a virtual
// clock of 20 ms frames adds up exactly.
struct Clock {
    std::int64_t timeUs = 0;
    std::int64_t unscaledTimeUs = 0;
    std::int64_t deltaUs = 0;
    std::int64_t unscaledDeltaUs = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    int frameCount = 0;
    float timeScale = 1;
};

// Reads the clock of Engine::Current(); zeros when there is no engine.
inline std::int64_t ToMicros(double seconds) {
    return static_cast<std::int64_t>(seconds * 1e6 + (seconds < 0 ? -0.5 : 0.5));
}

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double GameTime();  // scaled seconds since the engine started
    static double UnscaledTime();
    static int FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
};

}  // namespace engine
