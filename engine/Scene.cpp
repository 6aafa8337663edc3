/*
 * Builds, searches and tears down the tree of objects under a scene's roots, and answers for the
 * shared state of a scene load. Lookups try the roots in list order and return the first match,
 * while tag searches leave the walk to the objects. Teardown runs on every root before the list
 * that owns them is cleared. A load handle without state reports no progress and ignores changes.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {}

Scene::~Scene() { DestroyAll(); }

GameObject& Scene::CreateObject(std::string name) {
    std::unique_ptr<GameObject> object(new GameObject(*this, nullptr, std::move(name)));
    GameObject& ref = *object;
    _roots.push_back(std::move(object));
    // The object is already in _roots here, so whatever activation sets off finds it as part of
    // the scene.
    ref.RefreshActivation();
    return ref;
}

namespace {

GameObject* FindByName(GameObject& node, std::string_view name) {
    // Stopping here hides the whole subtree, so an active child under an inactive parent is not
    // found.
    if (!node.ActiveInHierarchy() || node.IsDestroyQueued()) return nullptr;
    if (node.Name() == name) return &node;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (GameObject* found = FindByName(node.Child(i), name)) return found;
    return nullptr;
}

}  // namespace

GameObject* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (path.front() == '/')
        path.remove_prefix(1);
    else if (path.find('/') == std::string_view::npos) {
        // A bare name is looked for at any depth, as the game looks up "UICanvas".
        for (auto& root : _roots)
            if (GameObject* found = FindByName(*root, path)) return found;
        return nullptr;
    }
    auto slash = path.find('/');
    // "A/B/C" gives the root name "A" and the rest "B/C", which the loop below takes one name at a
    // time. "/A" has no slash left, so the rest is empty and the root itself is the answer.
    std::string_view rootName = path.substr(0, slash);
    // Roots may share a name: when the descent fails under one, the next is tried.
    for (auto& root : _roots) {
        if (root->Name() != rootName || !root->ActiveInHierarchy() || root->IsDestroyQueued()) continue;
        GameObject* node = root.get();
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        while (node && !rest.empty()) {
            auto next = rest.find('/');
            node = node->FindActiveChild(rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
        if (node) return node;
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    FindAllWithTag(tag, found);
    return found.empty() ? nullptr : found.front();
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (auto& root : _roots) root->FindAll(tag, out);
}

void Scene::SetActive(bool active) {
    _active = active;
    // Indexing against the current size keeps the loop valid if activation adds roots.
    for (std::size_t i = 0; i < _roots.size(); ++i) _roots[i]->RefreshActivation();
}

void Scene::DestroyAll() {
    // Teardown callbacks may make new roots or move old ones about: repeat until every root
    // has been torn down.
    for (;;) {
        // A separate list is walked because teardown may change _roots. The outer loop ends once
        // each root still held is marked dead.
        std::vector<GameObject*> pending;
        for (auto& root : _roots)
            if (!root->_dead) pending.push_back(root.get());
        if (pending.empty()) break;
        for (GameObject* root : pending) root->Teardown();
    }
    _roots.clear();
    RectTransform::Invalidate();
}

float SceneLoad::Progress() const {
    if (!_state) return 0;
    if (_state->done) return 1;
    if (_state->built) return 0.9f;
    // Half built gives 0.45.
    float built = _state->scene ? _state->scene->BuildProgress() : 0;
    return 0.9f * std::clamp(built, 0.0f, 1.0f);
}

bool SceneLoad::IsDone() const { return _state && _state->done; }
bool SceneLoad::AllowSceneActivation() const { return _state && _state->allowActivation; }

void SceneLoad::SetAllowSceneActivation(bool allow) {
    if (_state) _state->allowActivation = allow;
}

}  // namespace engine
