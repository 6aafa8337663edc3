/*
 * Keeps the object tree consistent while objects are created, moved, switched on or off and torn
 * down. The parent's child list, or the scene's root list, holds the owning pointer, so
 * reparenting moves that pointer between lists. Whether an object is active is cached and pushed
 * down the tree by RefreshActivation, which has to run after a change to the flags or parent it
 * reads. Destroy only queues; Teardown marks the subtree dead, deactivates it and then runs
 * OnDestroy.
 */
#include "engine/GameObject.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, GameObject* parent, std::string name)
    : _scene(&scene), _parent(parent), _name(std::move(name)) {}

GameObject::~GameObject() = default;

Engine& GameObject::GetEngine() const { return _scene->GetEngine(); }

std::string GameObject::Path() const { return _parent ? _parent->Path() + "/" + _name : _name; }

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    bool parentActive = _parent ? _parent->_activeInHierarchy : _scene->IsActive();
    bool now = _activeSelf && !_held && !_dead && parentActive;
    // Children depend on this object only through the cached flag, so an unchanged value ends the
    // walk. SetActive(true) under an inactive parent stores the own flag and stops here; the
    // object becomes active when its parent does.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Index loops: callbacks may add components and children while we walk.
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->RefreshLive();
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActivation();
}

GameObject& GameObject::AddChild(std::string name) {
    std::unique_ptr<GameObject> child(new GameObject(*_scene, this, std::move(name)));
    GameObject& ref = *child;
    _children.push_back(std::move(child));
    ref.RefreshActivation();
    return ref;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._gameObject = this;
    _components.push_back(std::move(component));
    // A component can arrive after MarkDead, for instance from an OnDestroy callback, so it takes
    // over the mark before its state is refreshed.
    if (_dead) ref._dead = true;
    ref.RefreshLive();
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() {
    return _parent ? _parent->_children : _scene->_roots;
}

// Hands ownership to the caller: dropping the result frees the whole subtree. _parent still names
// the old parent afterwards.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    auto& siblings = Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return nullptr;  // its scene is being emptied
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    RectTransform::Invalidate();
    return self;
}

void GameObject::SetSceneRecursive(Scene& scene) {
    _scene = &scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = _parent; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == _parent) return;
    // A cycle would leave the subtree owned only by itself and unreachable from the scene.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        spdlog::error("'{}' cannot become a child of its own descendant '{}'", Path(), parent->Path());
        return;
    }
    // Read before detaching, while the old parent still determines these values.
    Vec2 worldPos = _transform.WorldPosition();
    Vec2 worldScale = _transform.WorldScale();
    float worldRot = _transform.WorldRotation();

    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) return;
    _parent = parent;
    if (parent) {
        if (parent->_scene != _scene) SetSceneRecursive(*parent->_scene);
        parent->_children.push_back(std::move(self));
    } else {
        _scene->_roots.push_back(std::move(self));
    }
    RectTransform::Invalidate();

    if (keepWorldPosition) {
        Vec2 parentScale = parent ? parent->_transform.WorldScale() : Vec2{1, 1};
        float parentRot = parent ? parent->_transform.WorldRotation() : 0;
        // World scale 2 under a parent of scale 4 gives local 0.5. A parent axis of 0 has no
        // solution, so the local value becomes 0 instead of a division by zero.
        _transform.SetLocalScale({parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                  parentScale.y != 0 ? worldScale.y / parentScale.y : 0});
        _transform.SetLocalRotation(worldRot - parentRot);
        _transform.SetWorldPosition(worldPos);
    }
    // Comes last so that callbacks see the new parent and the final transform.
    RefreshActivation();
}

int GameObject::SiblingIndex() const {
    auto& siblings = const_cast<GameObject*>(this)->Siblings();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    int last = static_cast<int>(siblings.size()) - 1;
    int target = (index < 0 || index > last) ? last : index;
    int current = SiblingIndex();
    if (current == target) return;
    // The target is the index after removal: moving A to 2 in [A, B, C, D] leaves [B, C, D], then
    // gives [B, C, A, D].
    auto self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(self));
}

// Takes one name per round and follows the first match without backtracking: with two children
// named "A", "A/B" searches only the first. An empty path gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto& child : node->_children)
            if (child->_name == name && !child->_destroyQueued) {
                next = child.get();
                break;
            }
        node = next;
    }
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

GameObject* GameObject::FindActiveChild(std::string_view name) const {
    for (auto& child : _children)
        if (child->_name == name && child->_activeInHierarchy && !child->_destroyQueued) return child.get();
    return nullptr;
}

void GameObject::FindAll(std::string_view tag, std::vector<GameObject*>& out) const {
    // Nothing below an inactive object can be active, so the whole branch is skipped.
    if (!_activeInHierarchy || _destroyQueued) return;
    if (_tag == tag) out.push_back(const_cast<GameObject*>(this));
    for (auto& child : _children) child->FindAll(tag, out);
}

void GameObject::SetSortingOrder(int order, bool overrideSorting) {
    _sortingOrder = order;
    _overrideSorting = overrideSorting;
}

void GameObject::MarkDead() {
    _dead = true;
    for (auto& child : _children) child->MarkDead();
}

void GameObject::RunOnDestroy() {
    // The size is read again each round, so children added by a callback are torn down too.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RunOnDestroy();
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        c._dead = true;
        c.RefreshLive();  // one that was never live has nothing to stop
        if (c._awoken) {
            c._awoken = false;  // OnDestroy runs once
            c.Call(Component::Callback::OnDestroy);
        }
    }
}

void GameObject::Teardown() {
    // Deactivating first runs OnDisable (and stops routines and calls) parent first.
    MarkDead();
    RefreshActivation();
    RunOnDestroy();
}

GameObject& Instantiate(const Template& tmpl, GameObject* parent) {
    GameObject& root = parent ? parent->AddChild(tmpl.name) : Engine::Current().ActiveScene().CreateObject(tmpl.name);
    // The root has no components yet, so holding it now means none of them can wake during the
    // build. Release lifts the hold on return, and also if the builder throws.
    root._held = true;
    root.RefreshActivation();
    struct Release {
        GameObject& root;
        ~Release() {
            root._held = false;
            root.RefreshActivation();
        }
    } release{root};
    if (tmpl.build) tmpl.build(root);
    return root;
}

void Destroy(GameObject& object) {
    if (object._destroyQueued) return;
    // Guards against queueing twice, and hides the object from the Find functions at once although
    // it lives on until the queue runs.
    object._destroyQueued = true;
    object.GetEngine().QueueDestroy(object);
}

void Destroy(Component& component) {
    if (component._destroyQueued) return;
    component._destroyQueued = true;
    component.GetEngine().QueueDestroy(component);
}

}  // namespace engine
