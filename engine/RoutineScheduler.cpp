#include "engine/RoutineScheduler.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    // Owners are gone by now (their OnDisable stopped their routines); only the frames remain.
    for (auto& slot : _slots)
        if (!slot->dead) slot->handle.destroy();
}

RoutineId RoutineScheduler::Start(Routine::Handle handle, Component* owner, std::uint64_t parent) {
    auto owned = std::make_unique<Slot>();
    Slot& slot = *owned;
    slot.handle = handle;
    slot.owner = owner;
    slot.id = _nextId++;
    auto& promise = handle.promise();
    promise.scheduler = this;
    promise.owner = owner;
    promise.id = slot.id;
    _byId[slot.id] = &slot;
    _slots.push_back(std::move(owned));
    if (owner) ++owner->_routineCount;
    if (parent) {
        if (auto it = _byId.find(parent); it != _byId.end()) it->second->nestedChild = slot.id;
    }
    RoutineId id{slot.id};
    Resume(slot);
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    if (auto it = _byId.find(id.value); it != _byId.end()) Kill(*it->second);
}

void RoutineScheduler::StopAll(Component& owner) {
    if (owner._routineCount == 0) return;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = *_slots[i];
        if (!slot.dead && slot.owner == &owner) Kill(slot);
    }
}

bool RoutineScheduler::Suspend(Routine::Handle self, RoutineWait&& wait, Routine::Handle nested) {
    const Clock& clock = _engine.GetClock();
    wait.step = _engine.PhaseStep();
    wait.frame = clock.frameCount;
    auto& promise = self.promise();
    switch (wait.kind) {
        case WaitKind::Seconds: wait.targetUs += clock.timeUs; break;
        case WaitKind::SecondsRealtime: wait.targetUs += clock.unscaledTimeUs; break;
        case WaitKind::Until:
            if (!wait.until || wait.until()) return false;
            break;
        case WaitKind::Tween:
            if (!wait.tween.IsActive()) return false;
            break;
        case WaitKind::Routine:
            if (nested) wait.routine = Start(nested, promise.owner, promise.id).value;
            if (auto it = _byId.find(wait.routine); it != _byId.end()) it->second->waiters.push_back(promise.id);
            else return false;
            break;
        default: break;
    }
    promise.wait = std::move(wait);
    return true;
}

bool RoutineScheduler::Ready(const Slot& slot, bool endOfFrame) const {
    const RoutineWait& w = slot.handle.promise().wait;
    const Clock& clock = _engine.GetClock();
    bool laterPhase = w.step < _engine.PhaseStep();
    bool laterFrame = w.frame < clock.frameCount;
    if (w.kind == WaitKind::EndOfFrame) return endOfFrame && laterPhase;
    if (endOfFrame) return false;
    switch (w.kind) {
        case WaitKind::NextFrame: return laterFrame;
        case WaitKind::Seconds: return laterFrame && clock.timeUs >= w.targetUs;
        case WaitKind::SecondsRealtime: return laterFrame && clock.unscaledTimeUs >= w.targetUs;
        case WaitKind::Until: return laterPhase && w.until();
        case WaitKind::Tween: return laterPhase && !w.tween.IsActive();
        case WaitKind::Routine: return laterPhase && !_byId.count(w.routine);
        default: return laterFrame;
    }
}

void RoutineScheduler::Resume(Slot& slot) {
    slot.running = true;
    ++_depth;
    slot.handle.resume();
    --_depth;
    slot.running = false;
    if (slot.stopRequested) Kill(slot);
    else if (slot.handle.done()) Finish(slot);
}

void RoutineScheduler::Finish(Slot& slot) {
    std::exception_ptr error = slot.handle.promise().error;
    Component* owner = slot.owner;
    std::uint64_t id = slot.id;
    auto waiters = std::move(slot.waiters);
    slot.nestedChild = 0;   // it has ended on its own
    Kill(slot);
    if (error) {
        if (owner) owner->ReportFailure("a routine", error);
        else {
            try { std::rethrow_exception(error); }
            catch (const std::exception& e) { spdlog::error("engine routine threw: {}", e.what()); }
            catch (...) { spdlog::error("engine routine threw"); }
        }
    }
    for (auto waiter : waiters) {
        auto it = _byId.find(waiter);
        if (it == _byId.end()) continue;
        Slot& w = *it->second;
        const RoutineWait& wait = w.handle.promise().wait;
        if (!w.running && wait.kind == WaitKind::Routine && wait.routine == id) Resume(w);
    }
}

void RoutineScheduler::Kill(Slot& slot) {
    if (slot.dead) return;
    if (slot.running) {
        slot.stopRequested = true;   // it cannot be freed while it runs; Resume frees it
        return;
    }
    slot.dead = true;
    _byId.erase(slot.id);
    if (slot.owner) --slot.owner->_routineCount;
    if (slot.nestedChild) Stop(RoutineId{slot.nestedChild});
    slot.handle.destroy();
}

void RoutineScheduler::RunPhase(bool endOfFrame) {
    std::size_t count = _slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = *_slots[i];
        if (slot.dead || slot.running) continue;
        bool ready = false;
        try {
            ready = Ready(slot, endOfFrame);
        } catch (...) {
            // A throwing WaitUntil predicate fails its routine like a throw inside it.
            Component* owner = slot.owner;
            auto error = std::current_exception();
            Kill(slot);
            if (owner) owner->ReportFailure("a WaitUntil predicate", error);
            continue;
        }
        if (ready) Resume(slot);
    }
    if (_depth == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(_slots, [](const auto& s) { return s->dead; });
}

}  // namespace engine
