/*
 * Manages ownership of a coroutine frame and turns each awaited value into a RoutineAwaiter that
 * describes the wait. The await_transform overloads only fill in the kind and its data;
 * await_suspend passes them to the scheduler, which adds the clock and decides whether to wait. A
 * Routine frees its frame unless Release or a move has taken the handle.
 */
#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

namespace {

RoutineAwaiter Wait(WaitKind kind) {
    RoutineAwaiter a;
    a.wait.kind = kind;
    return a;
}

}  // namespace

RoutineAwaiter Routine::promise_type::await_transform(const WaitSeconds& w) {
    auto a = Wait(WaitKind::Seconds);
    // Still a duration here; Suspend adds the current time to make it a due time.
    a.wait.targetUs = ToMicros(w.seconds);
    return a;
}

RoutineAwaiter Routine::promise_type::await_transform(const WaitSecondsRealtime& w) {
    auto a = Wait(WaitKind::SecondsRealtime);
    a.wait.targetUs = ToMicros(w.seconds);
    return a;
}

RoutineAwaiter Routine::promise_type::await_transform(NextFrame) { return Wait(WaitKind::NextFrame); }
RoutineAwaiter Routine::promise_type::await_transform(EndOfFrame) { return Wait(WaitKind::EndOfFrame); }

RoutineAwaiter Routine::promise_type::await_transform(const WaitUntil& w) {
    auto a = Wait(WaitKind::Until);
    a.wait.until = w.predicate;
    return a;
}

RoutineAwaiter Routine::promise_type::await_transform(const WaitTween& w) {
    auto a = Wait(WaitKind::Tween);
    a.wait.tween = w.tween;
    return a;
}

RoutineAwaiter Routine::promise_type::await_transform(const WaitRoutine& w) {
    auto a = Wait(WaitKind::Routine);
    a.wait.routine = w.id.value;
    a.nested = w.nested;
    return a;
}

// Relies on RoutineScheduler::Start having set promise().scheduler before the first resume. A
// false result lets the coroutine run on at once.
bool RoutineAwaiter::await_suspend(Routine::Handle self) {
    auto nestedHandle = nested;
    nested = {};
    return self.promise().scheduler->Suspend(self, std::move(wait), nestedHandle);
}

}  // namespace engine
