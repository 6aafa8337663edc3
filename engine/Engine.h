#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/InputHandler.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/base/Handle.h"

namespace engine {

class InvokeScheduler;
class RoutineScheduler;
class TweenManager;

// The frame loop and the owner of the scenes. One engine is current at a time (the last one
// made); Time, Tweens and Instantiate without a parent use it.
//
// Tick(dt) runs one frame in this order:
//   clock advance, input dispatch, Start, Update, routines, scheduled calls, tweens,
//   LateUpdate, EndOfFrame routines, deferred destroys, scene switch.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // ---- frame loop ----
    void Tick(float dt);
    // Virtual clock: runs frames of frameDt until `seconds` have passed (rounded to frames).
    void StepSeconds(double seconds, float frameDt = 0.02f);
    void StepFrames(int frames, float frameDt = 0.02f);
    const Clock& GetClock() const { return _clock; }
    void SetTimeScale(float scale) { _clock.timeScale = scale < 0 ? 0 : scale; }
    std::uint64_t PhaseStep() const { return _phaseStep; }

    // ---- scenes ----
    void RegisterScene(std::string name, SceneBuilder builder);
    void RegisterAsyncScene(std::string name, AsyncSceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the active scene at the end of this frame.
    void LoadScene(const std::string& name);
    // Builds the scene from the end of this frame on; it replaces the active scene at the end
    // of the frame in which it is built and its activation is allowed. Loads run one at a time
    // in the order asked for, so a held-back load keeps later ones waiting. An unknown name is
    // logged and gives an empty SceneLoad.
    SceneLoad LoadSceneAsync(const std::string& name);
    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    // Moves the root of `object` into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    // Active objects of the active scene, then the persistent one.
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

    // ---- drawing ----
    void SetScreenSize(Vec2 size);
    Vec2 ScreenSize() const { return _screenSize; }
    // Sets the screen size from the renderer, clears, draws every active object, ends the frame.
    void Render(Renderer& renderer, Color clear = {0, 0, 0, 255});
    // The renderer of the last Render (null before the first), for measuring text between
    // frames; valid as long as the platform keeps that renderer.
    Renderer* LastRenderer() const { return _lastRenderer; }

    // ---- input ----
    void PushPointer(const PointerEvent& event) { _pointerQueue.push_back(event); }
    void PushKey(const KeyEvent& event) { _keyQueue.push_back(event); }
    void AddInputHandler(InputHandler& handler);
    void RemoveInputHandler(InputHandler& handler);
    bool KeyWentDown(KeyCode key) const;  // in this frame's input

    // ---- schedulers (used by Component, Routine and Tween) ----
    RoutineScheduler& Routines() { return *_routines; }
    InvokeScheduler& Invokes() { return *_invokes; }
    TweenManager& Tweens() { return *_tweens; }

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);

    void QueueStart(Component& component);
    void QueueDestroy(GameObject& object) { _destroyQueue.push_back({&object, {}}); }
    void QueueDestroy(Component& component) { _destroyQueue.push_back({{}, &component}); }
    void DispatchInput();
    void RunStarts();
    void Walk(bool late);
    void RunDestroys();
    void RunSceneSwitch();
    void Activate(SceneLoad::State& load);
    Routine Build(std::shared_ptr<SceneLoad::State> load, AsyncSceneBuilder builder);
    static void WalkObject(GameObject& object, bool late);
    void CollectDrawRoots(GameObject& object, float alpha);
    void DrawObject(GameObject& object, float inheritedAlpha, Renderer& renderer);

    Clock _clock;
    std::uint64_t _phaseStep = 0;
    bool _ticking = false;
    Vec2 _screenSize{540, 960};
    Renderer* _lastRenderer = nullptr;

    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<InvokeScheduler> _invokes;
    std::unique_ptr<TweenManager> _tweens;

    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    std::map<std::string, SceneBuilder, std::less<>> _builders;
    std::map<std::string, AsyncSceneBuilder, std::less<>> _asyncBuilders;
    std::vector<std::shared_ptr<SceneLoad::State>> _loads;

    std::vector<Handle<Component>> _startQueue;
    struct Doomed {
        Handle<GameObject> object;
        Handle<Component> component;
    };
    std::vector<Doomed> _destroyQueue;

    std::vector<PointerEvent> _pointerQueue;
    std::vector<KeyEvent> _keyQueue;
    std::vector<KeyCode> _keysDown;
    std::vector<InputHandler*> _inputHandlers;

    struct DrawRoot {
        GameObject* object;
        int order;
        float inheritedAlpha;
    };
    std::vector<DrawRoot> _drawRoots;

    Engine* _previous = nullptr;
};

}  // namespace engine
