#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/base/Object.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

// A template builds an object tree into a fresh root named `name`. Components of the tree
// wake only when the whole build has finished, so the builder can wire fields first.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

// A node of the object tree: its parent owns it (a root is owned by its Scene). Make one with
// Scene::CreateObject, GameObject::AddChild or Instantiate; remove it with engine::Destroy.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    std::string Path() const;  // "Root/Child/Name"

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyQueued() const { return _destroyQueued; }

    Scene& GetScene() const { return *_scene; }
    Engine& GetEngine() const;
    RectTransform& GetTransform() { return _transform; }
    const RectTransform& GetTransform() const { return _transform; }

    // Hierarchy. Children are kept in sibling order, which is also the draw order.
    GameObject* Parent() const { return _parent; }
    GameObject& AddChild(std::string name);
    std::size_t ChildCount() const { return _children.size(); }
    GameObject& Child(std::size_t index) const { return *_children[index]; }
    // Null makes it a root of its scene. With keepWorldPosition the world position, scale and
    // rotation stay as they are; otherwise the local values stay. Refuses a cycle.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    bool IsChildOf(const GameObject& ancestor) const;
    // A descendant by "Child/Grandchild" names, inactive ones included.
    GameObject* Find(std::string_view path) const;

    template <class T, class... A>
    T& AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t index) const { return *_components[index]; }

    // Drawing: roots are drawn in ascending sorting order; a nested object with an override
    // is lifted out of its parent's drawing and drawn in its own order among the roots.
    // The render alpha multiplies into everything drawn under this object.
    void SetSortingOrder(int order, bool overrideSorting);
    int SortingOrder() const { return _sortingOrder; }
    bool OverrideSorting() const { return _overrideSorting; }
    float RenderAlpha() const { return _renderAlpha; }
    void SetRenderAlpha(float alpha) { _renderAlpha = alpha; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend GameObject& Instantiate(const Template&, GameObject*);
    friend void Destroy(GameObject&);

    GameObject(Scene& scene, GameObject* parent, std::string name);
    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshActivation();  // recomputes this subtree and runs the transitions
    void SetSceneRecursive(Scene& scene);
    void FindAll(std::string_view tag, std::vector<GameObject*>& out) const;
    GameObject* FindActiveChild(std::string_view name) const;
    void MarkDead();
    void RunOnDestroy();
    std::vector<std::unique_ptr<GameObject>>& Siblings();
    std::unique_ptr<GameObject> DetachFromParent();
    void Teardown();  // OnDisable down the tree, then OnDestroy children first

    // The walks over the tree are bound by memory once a scene outgrows the caches: while one
    // sibling is worked on, those a few places on are fetched in stages (the object, then its
    // component list, then its components), so their loads overlap the work. Always inlined: as
    // a call, the compiler finds it has no effect and drops it.
    [[gnu::always_inline]] static void PrefetchAhead(const std::vector<std::unique_ptr<GameObject>>& siblings,
                                                     std::size_t i, bool withTransform);

    // What every frame's walks read comes first, so it shares the fewest cache lines.
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene;
    GameObject* _parent;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _held = false;  // being built by a template: no lifecycle yet
    bool _destroyQueued = false;
    bool _dead = false;  // torn down: never active again
    bool _overrideSorting = false;
    int _sortingOrder = 0;
    float _renderAlpha = 1;
    RectTransform _transform{*this};
    std::string _name;
    std::string _tag;
};

[[gnu::always_inline]] inline void GameObject::PrefetchAhead(const std::vector<std::unique_ptr<GameObject>>& siblings,
                                                             std::size_t i, bool withTransform) {
    constexpr std::size_t kObject = 24, kList = 16, kComponent = 8;
    const std::size_t n = siblings.size();
    if (i + kObject < n) {
        const GameObject& o = *siblings[i + kObject];
        __builtin_prefetch(&o._children);
        __builtin_prefetch(&o._renderAlpha);
        if (withTransform) {
            __builtin_prefetch(&o._transform);
            __builtin_prefetch(reinterpret_cast<const char*>(&o._transform) + 64);
        }
    }
    if (i + kList < n) {
        const auto& list = siblings[i + kList]->_components;
        if (!list.empty()) __builtin_prefetch(list.data());
    }
    if (i + kComponent < n) {
        const auto& list = siblings[i + kComponent]->_components;
        for (std::size_t c = 0; c < list.size() && c < 2; ++c) __builtin_prefetch(list[c].get());
    }
}

// Builds the template under `parent` (null: a root of the active scene).
GameObject& Instantiate(const Template& tmpl, GameObject* parent);

// Deferred to the end of the frame: then OnDisable runs down the tree (parent first), OnDestroy
// runs children first, the objects are freed and their handles read empty.
void Destroy(GameObject& object);

// ---- templates ----

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    AttachComponent(std::move(owned));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyQueued) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyQueued) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeSelf) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : _children)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeSelf) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : _children)
        for (auto* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace engine
