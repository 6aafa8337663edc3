/*
 * Gives static access to the current engine's clock, looked up anew on each call. With no engine,
 * times, deltas and the frame count read 0, the time scale reads 1, and setting the scale does
 * nothing.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {

namespace {
const Clock* Current() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->GetClock() : nullptr;
}
}  // namespace

float Time::DeltaTime() {
    auto* c = Current();
    return c ? c->deltaTime : 0;
}
float Time::UnscaledDeltaTime() {
    auto* c = Current();
    return c ? c->unscaledDeltaTime : 0;
}
double Time::GameTime() {
    auto* c = Current();
    return c ? c->timeUs / 1e6 : 0;
}
double Time::UnscaledTime() {
    auto* c = Current();
    return c ? c->unscaledTimeUs / 1e6 : 0;
}
int Time::FrameCount() {
    auto* c = Current();
    return c ? c->frameCount : 0;
}
float Time::TimeScale() {
    auto* c = Current();
    return c ? c->timeScale : 1;
}

void Time::SetTimeScale(float scale) {
    if (Engine* e = Engine::TryCurrent()) e->SetTimeScale(scale);
}

}  // namespace engine
