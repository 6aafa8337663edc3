/*
 * Adds each frame's scaled or unscaled delta to a tween's elapsed time and seeks the tween there.
 * Tweens that are paused, inactive or owned by a sequence are passed over, and the inactive and
 * owned ones are dropped after the loop, so indices hold during it.
 */
#include "engine/TweenManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TweenCore.h"

namespace engine {

void TweenManager::RunPhase() {
    const Clock& clock = _engine.GetClock();
    std::size_t count = _tweens.size();  // tweens made during this phase start next frame
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 8 < count) __builtin_prefetch(_tweens[i + 8].get());  // bound by memory with many tweens
        // The copy keeps the tween alive and reachable if a callback adds tweens and the vector
        // reallocates.
        auto core = _tweens[i];
        if (!core->Active() || core->inSequence || core->paused) continue;
        if (core->createdFrame == clock.frameCount) continue;
        core->elapsedUs += core->ignoreTimeScale ? clock.unscaledDeltaUs : clock.deltaUs;
        try {
            core->Seek(core->elapsedUs);
        } catch (const std::exception& e) {
            spdlog::error("tween on '{}' threw: {}; tween killed", core->target ? core->target->Path() : "-", e.what());
            // Killing it stops the error from repeating every frame, and the remaining tweens
            // still run.
            core->killed = true;
        } catch (...) {
            spdlog::error("tween on '{}' threw; tween killed", core->target ? core->target->Path() : "-");
            core->killed = true;
        }
    }
    std::erase_if(_tweens, [](const auto& t) { return !t->Active() || t->inSequence; });
}

int TweenManager::KillTarget(GameObject& target, bool complete) {
    int killed = 0;
    // Completion callbacks may add tweens. Those are not in the snapshot, so they survive this
    // call.
    auto snapshot = _tweens;
    for (auto& core : snapshot) {
        if (core->target != &target || !core->Active() || core->inSequence) continue;
        Tween(core).Kill(complete);
        ++killed;
    }
    return killed;
}

std::size_t TweenManager::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return t->Active() && !t->inSequence; }));
}

}  // namespace engine
