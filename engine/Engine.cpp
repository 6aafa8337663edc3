/*
 * Owns the clock, the schedulers and the scenes, and advances them one frame per Tick in a fixed
 * order of phases. Callbacks that would disturb a running phase are deferred: starts, destroys,
 * input and scene loads wait in queues that Tick empties at set points. Two scenes are live
 * together, the active one, replaced by a load, and the persistent one, which stays. Render is
 * separate from Tick and draws both scenes as one list sorted by canvas order.
 */
#include "engine/Engine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/InvokeScheduler.h"
#include "engine/RenderContext.h"
#include "engine/RoutineScheduler.h"
#include "engine/TweenManager.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine()
    : _routines(std::make_unique<RoutineScheduler>(*this)),
      _invokes(std::make_unique<InvokeScheduler>(*this)),
      _tweens(std::make_unique<TweenManager>(*this)),
      _persistent(std::make_unique<Scene>(*this, "Persistent")),
      _active(std::make_unique<Scene>(*this, "")),
      _previous(g_current) {
    // The former current engine is kept in _previous, so a nested engine can hand back to it when
    // destroyed.
    g_current = this;
    _persistent->_active = true;
    _active->_active = true;
}

Engine::~Engine() {
    // Tear the trees down while every part of the engine still exists.
    _active->DestroyAll();
    // After the active scene, so its OnDestroy callbacks still find the persistent objects.
    _persistent->DestroyAll();
    // Loads that were never activated still own their scene; an activated one has given it away.
    for (auto& load : _loads)
        if (load->scene) load->scene->DestroyAll();
    if (g_current == this) g_current = _previous;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

// ---- frame loop ----

void Engine::Tick(float dt) {
    // A nested frame would run and clear the queues that the outer frame is still looping over.
    if (_ticking) {
        spdlog::error("Engine::Tick called from inside a frame; ignored");
        return;
    }
    _ticking = true;
    // Written as a negation so that NaN becomes 0 along with negative steps.
    if (!(dt > 0)) dt = 0;
    ++_clock.frameCount;
    _clock.unscaledDeltaUs = ToMicros(dt);
    // Only this delta follows the time scale. A step of 0.25 at scale 0.5 gives 250000 unscaled
    // and 125000 scaled microseconds, and the float seconds are derived from those, so the two
    // forms agree.
    _clock.deltaUs = ToMicros(static_cast<double>(dt) * _clock.timeScale);
    _clock.unscaledDeltaTime = static_cast<float>(_clock.unscaledDeltaUs / 1e6);
    _clock.deltaTime = static_cast<float>(_clock.deltaUs / 1e6);
    _clock.unscaledTimeUs += _clock.unscaledDeltaUs;
    _clock.timeUs += _clock.deltaUs;

    // Advances before each of the ten phases, giving every phase of every frame its own number.
    ++_phaseStep;
    DispatchInput();
    ++_phaseStep;
    RunStarts();
    ++_phaseStep;
    Walk(false);
    ++_phaseStep;
    _routines->RunPhase(false);
    ++_phaseStep;
    _invokes->RunPhase();
    ++_phaseStep;
    _tweens->RunPhase();
    ++_phaseStep;
    Walk(true);
    ++_phaseStep;
    _routines->RunPhase(true);
    ++_phaseStep;
    // Late in the frame, so objects destroyed during the earlier phases stay valid until those
    // phases are over.
    RunDestroys();
    ++_phaseStep;
    // Last, when no walk is in progress over the scene that is about to be destroyed.
    RunSceneSwitch();
    _ticking = false;
}

void Engine::StepFrames(int frames, float frameDt) {
    for (int i = 0; i < frames; ++i) Tick(frameDt);
}

void Engine::StepSeconds(double seconds, float frameDt) {
    // Rounded to whole frames, so the simulated time can differ slightly: 1.1 seconds in steps of
    // 0.25 runs 4 frames, or 1 second. frameDt must not be zero.
    StepFrames(static_cast<int>(std::llround(seconds / frameDt)), frameDt);
}

void Engine::QueueStart(Component& component) {
    component._startQueued = true;
    _startQueue.push_back(&component);
}

void Engine::RunStarts() {
    // Index loop: a Start may enable more components, which start in this same phase.
    for (std::size_t i = 0; i < _startQueue.size(); ++i) {
        // The queue holds handles, so a component destroyed while waiting reads as null.
        if (Component* c = _startQueue[i].Get()) {
            // Cleared before RunStart, so a component that is not live now can be queued again
            // when it is next enabled.
            c->_startQueued = false;
            c->RunStart();
        }
    }
    _startQueue.clear();
}

// Runs an object's own components before its children. The loops use indexes because a callback
// may add components or children and reallocate the lists. Whatever is added mid-walk may be
// reached, but it has not started yet, so its first Update comes in the next frame.
void Engine::WalkObject(GameObject& object, bool late) {
    if (!object._activeInHierarchy) return;
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._live && c._started) c.Call(late ? Component::Callback::LateUpdate : Component::Callback::Update);
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        GameObject::PrefetchAhead(object._children, i, false);
        WalkObject(*object._children[i], late);
    }
}

void Engine::Walk(bool late) {
    for (Scene* scene : {_active.get(), _persistent.get()})
        for (std::size_t i = 0; i < scene->_roots.size(); ++i) {
            GameObject::PrefetchAhead(scene->_roots, i, false);
            WalkObject(*scene->_roots[i], late);
        }
}

void Engine::RunDestroys() {
    // Index loop: OnDestroy may destroy more.
    for (std::size_t i = 0; i < _destroyQueue.size(); ++i) {
        // Copied, because the teardown below may grow the queue and move its elements. A target
        // already gone reads as null and is skipped.
        Doomed doomed = _destroyQueue[i];
        if (Component* c = doomed.component.Get()) {
            c->Teardown();
            auto& list = c->_gameObject->_components;
            // Looked up after Teardown, since its callbacks may have changed the list. Erasing the
            // entry frees the component.
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        } else if (GameObject* o = doomed.object.Get()) {
            o->Teardown();
            // Detaching returns the owning pointer, and resetting it deletes the object with its
            // whole subtree.
            o->DetachFromParent().reset();
        }
    }
    _destroyQueue.clear();
}

// ---- scenes ----

void Engine::RegisterScene(std::string name, SceneBuilder builder) { _builders[std::move(name)] = std::move(builder); }

void Engine::RegisterAsyncScene(std::string name, AsyncSceneBuilder builder) {
    _asyncBuilders[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return _builders.find(name) != _builders.end() || _asyncBuilders.find(name) != _asyncBuilders.end();
}

void Engine::LoadScene(const std::string& name) { LoadSceneAsync(name); }

// Only queues the load; building and activation happen in RunSceneSwitch at the end of a frame.
// The state is shared with the returned handle, through which activation can be held back. A name
// registered in both maps uses the plain builder, and an unknown name returns an empty handle.
SceneLoad Engine::LoadSceneAsync(const std::string& name) {
    auto state = std::make_shared<SceneLoad::State>();
    state->name = name;
    if (auto it = _builders.find(name); it != _builders.end())
        state->builder = it->second;
    else if (auto at = _asyncBuilders.find(name); at != _asyncBuilders.end())
        state->asyncBuilder = at->second;
    else {
        spdlog::error("no scene named '{}' is registered", name);
        return {};
    }
    state->scene = std::make_unique<Scene>(*this, name);
    _loads.push_back(state);
    return SceneLoad(state);
}

// Both parameters are taken by value so that they live in the coroutine frame across waits;
// references could dangle once the caller has returned.
Routine Engine::Build(std::shared_ptr<SceneLoad::State> load, AsyncSceneBuilder builder) {
    co_await WaitRoutine{builder(*load->scene)};
    load->built = true;
}

void Engine::RunSceneSwitch() {
    // One load at a time, in the order asked for; a held-back load keeps the later ones waiting.
    while (!_loads.empty()) {
        // A shared copy, which keeps the state alive after it is erased from the queue below.
        auto load = _loads.front();
        if (!load->started) {
            load->started = true;
            if (load->builder) {
                try {
                    load->builder(*load->scene);
                } catch (const std::exception& e) {
                    spdlog::error("building scene '{}' threw: {}", load->name, e.what());
                }
                // Also reached after a logged failure, so the scene is activated with whatever was
                // built and does not block the loads behind it.
                load->built = true;
            } else {
                // Started without an owning component, so tearing down the current scene does not
                // stop the build.
                _routines->Start(Build(load, load->asyncBuilder).Release(), nullptr);
            }
        }
        // Checked again on the next frame.
        if (!load->built || !load->allowActivation) return;
        // Removed before activation. A load requested by the new scene's callbacks joins the end
        // of the queue and is taken up by this same loop.
        _loads.erase(_loads.begin());
        Activate(*load);
    }
}

// The old scene is torn down completely before the new one wakes, so the objects of the two are
// never active together.
void Engine::Activate(SceneLoad::State& load) {
    std::unique_ptr<Scene> old = std::move(_active);
    old->DestroyAll();
    _active = std::move(load.scene);
    _active->SetActive(true);
    load.done = true;
}

// Moves the whole tree the object belongs to, since a scene owns roots and a child cannot be kept
// without its ancestors.
void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->_parent) root = root->_parent;
    if (root->_scene == _persistent.get()) return;
    std::unique_ptr<GameObject> owned = root->DetachFromParent();
    if (!owned) return;
    root->SetSceneRecursive(*_persistent);
    _persistent->_roots.push_back(std::move(owned));
    // The persistent scene is active, so objects taken from a scene still being built may wake
    // here.
    root->RefreshActivation();
}

// The active scene is searched first, so its object hides a persistent one with the same path.
GameObject* Engine::Find(std::string_view path) const {
    if (GameObject* o = _active->Find(path)) return o;
    return _persistent->Find(path);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    _active->FindAllWithTag(tag, out);
    _persistent->FindAllWithTag(tag, out);
    return out;
}

// ---- drawing ----

void Engine::SetScreenSize(Vec2 size) {
    // Render calls this every frame; layouts are invalidated only on a real change.
    if (size == _screenSize) return;
    _screenSize = size;
    RectTransform::Invalidate();
}

// Gathers descendants that sort on their own, with the combined alpha of their ancestors but not
// their own, which DrawObject multiplies in. Under a root at 0.5 and a child at 0.5, such a
// grandchild is stored with 0.25.
void Engine::CollectDrawRoots(GameObject& object, float alpha) {
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        GameObject::PrefetchAhead(object._children, i, false);
        auto& child = object._children[i];
        if (!child->_activeInHierarchy) continue;
        if (child->_overrideSorting) _drawRoots.push_back({child.get(), child->_sortingOrder, alpha});
        CollectDrawRoots(*child, alpha * child->_renderAlpha);
    }
}

void Engine::DrawObject(GameObject& object, float inheritedAlpha, Renderer& renderer) {
    RenderContext ctx{renderer, &object, inheritedAlpha * object._renderAlpha};
    for (std::size_t i = 0; i < object._components.size(); ++i)
        if (object._components[i]->_live) object._components[i]->RenderBefore(ctx);
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        GameObject::PrefetchAhead(object._children, i, true);
        GameObject& child = *object._children[i];
        // Children with their own sorting have their own entry in the draw list and would
        // otherwise be drawn twice.
        if (child._activeInHierarchy && !child._overrideSorting) DrawObject(child, ctx.alpha, renderer);
    }
    // In reverse, so that paired work nests: the component that began last, such as a mask pushing
    // its clip, ends first.
    for (std::size_t i = object._components.size(); i-- > 0;)
        if (object._components[i]->_live) object._components[i]->RenderAfter(ctx);
}

void Engine::Render(Renderer& renderer, Color clear) {
    _lastRenderer = &renderer;
    SetScreenSize(renderer.OutputSize());
    renderer.BeginFrame(clear);
    _drawRoots.clear();
    for (Scene* scene : {_active.get(), _persistent.get()}) {
        for (auto& root : scene->_roots) {
            if (!root->_activeInHierarchy) continue;
            // The inherited alpha is 1 because DrawObject applies the root's own; the descendants
            // collected next need it multiplied in already.
            _drawRoots.push_back({root.get(), root->_sortingOrder, 1});
            CollectDrawRoots(*root, root->_renderAlpha);
        }
    }
    // Stable: equal orders keep tree order (active scene before the persistent one).
    std::stable_sort(_drawRoots.begin(), _drawRoots.end(),
                     [](const DrawRoot& a, const DrawRoot& b) { return a.order < b.order; });
    auto roots = _drawRoots;  // a draw hook may render a nested view
    for (const DrawRoot& r : roots) DrawObject(*r.object, r.inheritedAlpha, renderer);
    renderer.EndFrame();
}

// ---- input ----

void Engine::AddInputHandler(InputHandler& handler) {
    // Adding a handler twice has no effect, so it never receives an event twice.
    if (std::find(_inputHandlers.begin(), _inputHandlers.end(), &handler) == _inputHandlers.end())
        _inputHandlers.push_back(&handler);
}

void Engine::RemoveInputHandler(InputHandler& handler) { std::erase(_inputHandlers, &handler); }

// True only from the input phase of the frame that delivered the press until the next one, which
// rebuilds the list.
bool Engine::KeyWentDown(KeyCode key) const {
    return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end();
}

void Engine::DispatchInput() {
    _keysDown.clear();
    // The queues are taken whole, so events queued by a handler wait for the next frame. A
    // moved-from container has no specified content, hence the clears that follow.
    auto pointers = std::move(_pointerQueue);
    auto keys = std::move(_keyQueue);
    _pointerQueue.clear();
    _keyQueue.clear();
    // Checked before each call, so a handler removed by an earlier one is not called through a
    // stale pointer.
    auto registered = [this](InputHandler* h) {
        return std::find(_inputHandlers.begin(), _inputHandlers.end(), h) != _inputHandlers.end();
    };
    // Filled before any handler runs, so KeyWentDown already answers for this frame inside
    // handlers and in the later phases.
    for (const auto& key : keys)
        if (key.down) _keysDown.push_back(key.key);
    auto handlers = _inputHandlers;  // a handler may remove itself or others
    // A handler that is a component fails like any other callback of it.
    auto guarded = [](InputHandler* h, auto&& fn) {
        try {
            fn();
        } catch (...) {
            if (auto* component = dynamic_cast<Component*>(h)) {
                component->ReportFailure("input handling", std::current_exception());
            } else {
                spdlog::error("an input handler threw; the event is dropped");
            }
        }
    };
    // Pointer events all go out before key events; each kind keeps its arrival order, and every
    // registered handler sees each event.
    for (const auto& p : pointers)
        for (InputHandler* h : handlers)
            if (registered(h)) guarded(h, [&] { h->OnPointer(p); });
    for (const auto& k : keys)
        for (InputHandler* h : handlers)
            if (registered(h)) guarded(h, [&] { h->OnKey(k); });
}

}  // namespace engine
