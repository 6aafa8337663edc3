/*
 * Runs coroutines in slots, from Start to Finish or Kill. A routine runs inside Resume until
 * Suspend records its next wait, and RunPhase polls Ready to resume it. Routines can start and
 * stop each other while running, so a running one is only marked for stopping, and a dead slot
 * stays in _slots until Compact. Code up the stack can thus go on using its Slot references.
 */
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

// Runs the routine to its first wait before returning, so the id may already belong to an ended
// one; Stop then finds nothing and does nothing.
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
    if (owner) {
        ++owner->_routineCount;
        Link(slot);
    }
    // Recorded before the first resume, so a parent killed meanwhile takes the child with it.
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
    // Ids first: a kill may stop more of the owner's routines (a nested one) or, from a frame's
    // destructor, start new ones, which the next round takes. One still running is only marked.
    std::vector<std::uint64_t> ids;
    for (;;) {
        auto it = _byOwner.find(&owner);
        if (owner._routineCount == 0 || it == _byOwner.end()) return;
        ids.clear();
        // Skipping marked routines is what ends the outer loop: a running one stays in this list
        // until its Resume returns.
        for (Slot* slot = it->second.first; slot; slot = slot->nextOfOwner)
            if (!slot->stopRequested) ids.push_back(slot->id);
        if (ids.empty()) return;
        for (auto id : ids) Stop(RoutineId{id});
    }
}

void RoutineScheduler::Link(Slot& slot) {
    OwnerRoutines& list = _byOwner[slot.owner];
    slot.previousOfOwner = list.last;
    if (list.last)
        list.last->nextOfOwner = &slot;
    else
        list.first = &slot;
    list.last = &slot;
}

void RoutineScheduler::Unlink(Slot& slot) {
    auto it = _byOwner.find(slot.owner);
    if (it == _byOwner.end()) return;
    OwnerRoutines& list = it->second;
    (slot.previousOfOwner ? slot.previousOfOwner->nextOfOwner : list.first) = slot.nextOfOwner;
    (slot.nextOfOwner ? slot.nextOfOwner->previousOfOwner : list.last) = slot.previousOfOwner;
    slot.previousOfOwner = slot.nextOfOwner = nullptr;
    // StopAll takes a missing entry to mean that the owner has no routines.
    if (!list.first) _byOwner.erase(it);
}

bool RoutineScheduler::Suspend(Routine::Handle self, RoutineWait&& wait, Routine::Handle nested) {
    const Clock& clock = _engine.GetClock();
    // Ready compares these with the current phase and frame to keep a wait from ending where it
    // began.
    wait.step = _engine.PhaseStep();
    wait.frame = clock.frameCount;
    auto& promise = self.promise();
    switch (wait.kind) {
        // A wait of 0.5 s begun at 2000000 us is due at 2500000.
        case WaitKind::Seconds: wait.targetUs += clock.timeUs; break;
        case WaitKind::SecondsRealtime: wait.targetUs += clock.unscaledTimeUs; break;
        case WaitKind::Until:
            if (!wait.until || wait.until()) return false;
            break;
        case WaitKind::Tween:
            if (!wait.tween.IsActive()) return false;
            break;
        case WaitKind::Routine:
            // The nested routine runs to its first wait here. If it ends in that time, its id is
            // gone from _byId and the lookup below returns false, so the parent goes on at once.
            // The parent is still marked running, so a stop from the child cannot free it during
            // this call.
            if (nested) wait.routine = Start(nested, promise.owner, promise.id).value;
            if (auto it = _byId.find(wait.routine); it != _byId.end())
                it->second->waiters.push_back(promise.id);
            else
                return false;
            break;
        default: break;
    }
    promise.wait = std::move(wait);
    return true;
}

bool RoutineScheduler::Ready(const Slot& slot, bool endOfFrame) const {
    const RoutineWait& w = slot.handle.promise().wait;
    const Clock& clock = _engine.GetClock();
    // Polled waits need only a later phase, while timed ones need a later frame even when their
    // target has passed.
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
        // Covers a routine that was stopped, since Kill wakes no waiters; Finish resumes them
        // itself.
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
    // A stop requested during the run wins over reaching the end, so such a routine goes through
    // Kill and not Finish.
    if (slot.stopRequested)
        Kill(slot);
    else if (slot.handle.done())
        Finish(slot);
}

void RoutineScheduler::Finish(Slot& slot) {
    // The error lives in the promise, which Kill destroys with the frame.
    std::exception_ptr error = slot.handle.promise().error;
    Component* owner = slot.owner;
    std::uint64_t id = slot.id;
    auto waiters = std::move(slot.waiters);
    slot.nestedChild = 0;  // it has ended on its own
    // Takes the id out of _byId before any waiter resumes, so waiting for it again does not block.
    Kill(slot);
    if (error) {
        if (owner)
            owner->ReportFailure("a routine", error);
        else {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                spdlog::error("engine routine threw: {}", e.what());
            } catch (...) {
                spdlog::error("engine routine threw");
            }
        }
    }
    for (auto waiter : waiters) {
        // Looked up afresh each time, because a waiter resumed earlier in this loop may have
        // stopped this one.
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
        slot.stopRequested = true;  // it cannot be freed while it runs; Resume frees it
        return;
    }
    // Marked dead and unlinked before the frame is destroyed: destructors in the frame may call
    // back into Stop or StopAll, which must not find this slot again.
    slot.dead = true;
    _byId.erase(slot.id);
    if (slot.owner) {
        --slot.owner->_routineCount;
        Unlink(slot);
    }
    if (slot.nestedChild) Stop(RoutineId{slot.nestedChild});
    slot.handle.destroy();
}

void RoutineScheduler::RunPhase(bool endOfFrame) {
    // Routines started during the loop land past count; Start has already run them to their first
    // wait.
    std::size_t count = _slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Bound by memory with many routines: the slots and then the frames a few places on are
        // fetched while this one is checked.
        if (i + 16 < count) __builtin_prefetch(_slots[i + 16].get());
        if (i + 8 < count) __builtin_prefetch(&_slots[i + 8]->handle.promise().wait);
        Slot& slot = *_slots[i];
        // A slot can be running here when RunPhase is called from inside a routine; resuming it
        // again would be undefined.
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
    // While a Resume is on the stack, its callers hold slot references and perhaps an index into
    // _slots, so erasing waits for depth 0.
    if (_depth == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(_slots, [](const auto& s) { return s->dead; });
}

}  // namespace engine
