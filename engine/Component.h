#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "engine/base/Object.h"

namespace engine {

class Engine;
class GameObject;
class RectTransform;
struct RenderContext;

// Behaviour attached to a GameObject. Lifecycle, in order:
//   Awake      once, when the object is first active in the hierarchy (on AddComponent, or
//              after the template / scene that built it has finished building);
//   OnEnable   each time it becomes enabled and active in the hierarchy;
//   Start      once, at the start of the first frame in which it is enabled and active;
//   Update / LateUpdate every frame while enabled and active (after Start);
//   OnDisable  each time it stops being enabled and active (also before OnDestroy);
//   OnDestroy  once, at the end of the frame in which it or its object was destroyed,
//              only when it had woken.
// Routines and scheduled calls belong to the component and are stopped by OnDisable.
// An exception escaping a callback is logged and the component is disabled.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    RectTransform& GetTransform() const;
    Engine& GetEngine() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _live; }

    // Runs the routine at once up to its first wait; returns an empty id when the component
    // is not active and enabled (the routine is then dropped).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Scheduled calls on scaled time, with the same timing rule as WaitSeconds. A key lets
    // CancelInvoke / IsInvoking pick a group of calls.
    void Invoke(std::function<void()> fn, float delay, std::string key = {});
    void InvokeRepeating(std::function<void()> fn, float delay, float period, std::string key = {});
    void CancelInvoke();
    void CancelInvoke(std::string_view key);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view key) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Logs an escaped exception with the object and component names and disables the component.
    void ReportFailure(const char* where, std::exception_ptr error);
    std::string TypeName() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Drawing, called for active and enabled components in draw order: OnRender before the
    // object's children, OnRenderAfterChildren after them (a mask pushes and pops its clip).
    virtual void OnRender(RenderContext&) {}
    virtual void OnRenderAfterChildren(RenderContext&) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend class InvokeScheduler;
    friend void Destroy(Component&);

    enum class Callback { Awake, OnEnable, Start, Update, LateUpdate, OnDisable, OnDestroy };
    void Call(Callback callback);
    void RunStart();
    void RefreshLive();
    void RenderBefore(RenderContext& ctx);
    void RenderAfter(RenderContext& ctx);
    void Teardown();  // end-of-frame destruction: OnDisable, then OnDestroy

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;  // OnEnable ran without a matching OnDisable
    bool _started = false;
    bool _startQueued = false;
    bool _destroyQueued = false;
    bool _dead = false;     // torn down: never live again
    int _routineCount = 0;  // lets Stop/Cancel skip the schedulers' scans
    int _invokeCount = 0;
};

// Deferred to the end of the frame like destroying an object.
void Destroy(Component& component);

}  // namespace engine

#include "engine/GameObject.h"
