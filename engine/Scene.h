#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {

class Engine;

// A set of root objects. The engine holds the active scene and a persistent scene whose roots
// survive scene loads; a scene being loaded asynchronously is built but inactive (no
// lifecycle runs in it) until it is activated.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    Engine& GetEngine() const { return *_engine; }
    bool IsActive() const { return _active; }

    GameObject& CreateObject(std::string name);
    std::size_t RootCount() const { return _roots.size(); }
    GameObject& Root(std::size_t index) const { return *_roots[index]; }

    // Active objects only (as a player would see them): "Root/Child/Name" starts at a root
    // (a leading '/' is allowed); a bare "Name" matches at any depth, first in tree order.
    GameObject* Find(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;

    // An async builder reports how far it got (0..1).
    void SetBuildProgress(float progress) { _buildProgress = progress; }
    float BuildProgress() const { return _buildProgress; }

private:
    friend class GameObject;
    friend class Engine;

    void SetActive(bool active);
    void DestroyAll();

    Engine* _engine;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
    bool _active = false;
    float _buildProgress = 0;
};

using SceneBuilder = std::function<void(Scene&)>;
// May spread its work over frames (co_await NextFrame{} and the like); the scene is built
// when the routine ends.
using AsyncSceneBuilder = std::function<Routine(Scene&)>;

// The state of a scene load; Engine::LoadSceneAsync hands one out.
class SceneLoad {
public:
    float Progress() const;  // 0..0.9 while building, 0.9 built and held, 1 done
    bool IsDone() const;
    bool AllowSceneActivation() const;
    void SetAllowSceneActivation(bool allow);
    explicit operator bool() const { return _state != nullptr; }

    struct State;
    explicit SceneLoad(std::shared_ptr<State> state) : _state(std::move(state)) {}
    SceneLoad() = default;

private:
    std::shared_ptr<State> _state;
};

struct SceneLoad::State {
    std::string name;
    std::unique_ptr<Scene> scene;
    SceneBuilder builder;
    AsyncSceneBuilder asyncBuilder;
    bool started = false;
    bool built = false;
    bool done = false;
    bool allowActivation = true;
};

}  // namespace engine
