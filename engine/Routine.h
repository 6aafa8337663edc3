#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>

#include "engine/Tween.h"

namespace engine {

class Component;
class RoutineScheduler;

struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

// What a routine can wait for. Timing rule: a wait never ends in the frame phase in which it
// began. WaitSeconds{s} begun at game time t resumes in the routine phase of the first later
// frame whose game time is >= t + s (game time advances at the start of each Tick, in whole
// microseconds, so 350 frames of 20 ms reach exactly 7 s).
struct WaitSeconds {
    float seconds = 0;
};
struct WaitSecondsRealtime {
    float seconds = 0;
};                     // unscaled time
struct NextFrame {};   // the routine phase of the next frame
struct EndOfFrame {};  // after LateUpdate of this frame
// g++ 12 destroys some temporaries of a co_await expression twice (aggregates and lambdas
// holding owning members), so the wait types below are either trivial or have constructors,
// and a predicate may capture only pointers and references.

// Checked once per routine phase; true at once means no wait at all.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F predicate) : predicate(std::move(predicate)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "capture only pointers or references in a WaitUntil predicate");
    }
    std::function<bool()> predicate;
};

// Until the tween completes or is killed (checked once per routine phase).
struct WaitTween {
    explicit WaitTween(Tween t) : tween(std::move(t)) {}
    Tween tween;
};

class Routine;
// Waits for another routine: WaitRoutine{id} until that routine has ended (finished: at once;
// stopped: at the next routine phase); WaitRoutine{Nested()} starts the nested routine on the
// same component and stops it with the waiting one.
struct WaitRoutine;

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds, SecondsRealtime, Until, Tween, Routine };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    std::int64_t targetUs = 0;
    std::uint64_t step = 0;  // the frame phase in which the wait began
    int frame = 0;           // the frame in which it began
    std::function<bool()> until;
    Tween tween;
    std::uint64_t routine = 0;
};

struct RoutineAwaiter;

// Return type of a routine coroutine: `engine::Routine Blink() { co_await NextFrame{}; }`.
// Start it with Component::StartRoutine; a Routine never started is destroyed unrun.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        Component* owner = nullptr;
        std::uint64_t id = 0;
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        RoutineAwaiter await_transform(const WaitSeconds& w);
        RoutineAwaiter await_transform(const WaitSecondsRealtime& w);
        RoutineAwaiter await_transform(NextFrame);
        RoutineAwaiter await_transform(EndOfFrame);
        RoutineAwaiter await_transform(const WaitUntil& w);
        RoutineAwaiter await_transform(const WaitTween& w);
        RoutineAwaiter await_transform(const WaitRoutine& w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        auto h = _handle;
        _handle = {};
        return h;
    }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

struct WaitRoutine {
    explicit WaitRoutine(RoutineId running) : id(running) {}
    explicit WaitRoutine(Routine&& routine) : nested(routine.Release()) {}
    RoutineId id;
    Routine::Handle nested;
};

struct RoutineAwaiter {
    RoutineWait wait;
    Routine::Handle nested;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle self);  // false: go on without waiting
    void await_resume() const noexcept {}
};

}  // namespace engine
