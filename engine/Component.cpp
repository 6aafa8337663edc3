/*
 * Turns changes of a component's enabled, active and destroyed state into lifecycle callbacks.
 * RefreshLive compares the wanted state with the recorded one and fires only on a difference, so
 * it may be called at any time. The callbacks go through Call, which catches what they throw and
 * disables the component. Routines and scheduled calls are handed to the engine's schedulers, and
 * new ones are accepted only while the component is live.
 */
#include "engine/Component.h"

#include <cxxabi.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/InvokeScheduler.h"
#include "engine/RenderContext.h"
#include "engine/RoutineScheduler.h"

namespace engine {

Component::~Component() {
    // Teardown has stopped these already; this guards against a frame outliving its owner.
    if (_gameObject && (_routineCount > 0 || _invokeCount > 0)) {
        GetEngine().Routines().StopAll(*this);
        GetEngine().Invokes().Cancel(*this, {}, true);
    }
}

RectTransform& Component::GetTransform() const { return _gameObject->GetTransform(); }
Engine& Component::GetEngine() const { return _gameObject->GetEngine(); }

// The resulting OnEnable or OnDisable runs before this returns.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshLive();
}

void Component::RefreshLive() {
    bool active = !_dead && _gameObject->ActiveInHierarchy();
    if (active && !_awoken) {
        // Set before the call, so an Awake that changes the enabled state and re-enters here is
        // not run a second time.
        _awoken = true;
        Call(Callback::Awake);
        active = !_dead && _gameObject->ActiveInHierarchy();  // Awake may change either
    }
    bool live = active && _enabled;
    if (live && !_live) {
        // Set before OnEnable, so that callback can already start routines and schedule calls.
        _live = true;
        Call(Callback::OnEnable);
        // OnEnable may have disabled the component or thrown, so liveness is checked again. The
        // queued flag keeps a component toggled several times before the next frame from being
        // queued twice.
        if (_live && !_started && !_startQueued) GetEngine().QueueStart(*this);
    } else if (!live && _live) {
        // Cleared first, so OnDisable cannot start new routines or calls after the old ones were
        // stopped.
        _live = false;
        StopAllRoutines();
        CancelInvoke();
        Call(Callback::OnDisable);
    }
}

void Component::RunStart() {
    // A component disabled after it was queued is passed over here; enabling it again queues it
    // anew.
    if (_started || !_live) return;
    _started = true;
    Call(Callback::Start);
}

void Component::Teardown() {
    // Marking it dead makes RefreshLive run OnDisable if it was live, and prevents a late Awake if
    // it never woke.
    _dead = true;
    RefreshLive();
    if (_awoken) Call(Callback::OnDestroy);
}

void Component::Call(Callback callback) {
    // Indexed by the Callback value, so the order must match the enum.
    static constexpr const char* kNames[] = {"Awake",      "OnEnable",  "Start",    "Update",
                                             "LateUpdate", "OnDisable", "OnDestroy"};
    try {
        switch (callback) {
            case Callback::Awake: Awake(); break;
            case Callback::OnEnable: OnEnable(); break;
            case Callback::Start: Start(); break;
            case Callback::Update: Update(); break;
            case Callback::LateUpdate: LateUpdate(); break;
            case Callback::OnDisable: OnDisable(); break;
            case Callback::OnDestroy: OnDestroy(); break;
        }
    } catch (...) {
        ReportFailure(kNames[static_cast<int>(callback)], std::current_exception());
    }
}

void Component::RenderBefore(RenderContext& ctx) {
    try {
        OnRender(ctx);
    } catch (...) {
        ReportFailure("OnRender", std::current_exception());
    }
}

void Component::RenderAfter(RenderContext& ctx) {
    try {
        OnRenderAfterChildren(ctx);
    } catch (...) {
        ReportFailure("OnRenderAfterChildren", std::current_exception());
    }
}

// Rethrowing is how the message is read from the stored exception. Disabling may run OnDisable,
// and if that throws too this is entered again, but SetEnabled then finds the component already
// disabled and returns, which ends the recursion.
void Component::ReportFailure(const char* where, std::exception_ptr error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    spdlog::error("{} on '{}' threw in {}: {}; the component is disabled", TypeName(), _gameObject->Path(), where,
                  what);
    SetEnabled(false);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!_live) {
        spdlog::warn("{} on '{}': a routine cannot start while the component is inactive", TypeName(),
                     _gameObject->Path());
        return {};
    }
    return GetEngine().Routines().Start(routine.Release(), this);
}

void Component::StopRoutine(RoutineId id) {
    if (id) GetEngine().Routines().Stop(id);
}

void Component::StopAllRoutines() { GetEngine().Routines().StopAll(*this); }

bool Component::IsRoutineRunning(RoutineId id) const { return id && GetEngine().Routines().IsRunning(id); }

void Component::Invoke(std::function<void()> fn, float delay, std::string key) {
    if (!_live) {
        spdlog::warn("{} on '{}': a call cannot be scheduled while the component is inactive", TypeName(),
                     _gameObject->Path());
        return;
    }
    // No period and no repeat: the call runs once.
    GetEngine().Invokes().Add(*this, std::move(fn), delay, 0, false, std::move(key));
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float period, std::string key) {
    if (!_live) {
        spdlog::warn("{} on '{}': a call cannot be scheduled while the component is inactive", TypeName(),
                     _gameObject->Path());
        return;
    }
    GetEngine().Invokes().Add(*this, std::move(fn), delay, period, true, std::move(key));
}

// The last argument selects all of the component's calls whatever their key; false restricts it to
// the given key.
void Component::CancelInvoke() { GetEngine().Invokes().Cancel(*this, {}, true); }
void Component::CancelInvoke(std::string_view key) { GetEngine().Invokes().Cancel(*this, key, false); }
bool Component::IsInvoking() const { return GetEngine().Invokes().IsInvoking(*this, {}, true); }
bool Component::IsInvoking(std::string_view key) const { return GetEngine().Invokes().IsInvoking(*this, key, false); }

}  // namespace engine
