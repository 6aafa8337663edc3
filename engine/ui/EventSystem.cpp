/*
 * Turns raw pointer events into hover, press, click, drag and scroll calls on components.
 * OnPointer follows one pressed pointer at a time and passes its events to Down, Move and Up,
 * which find the topmost object under the point and search upward from it for a handler. Down
 * records the press and drag targets in _data, and Move and Up act on those rather than on what is
 * under the pointer later. The targets are read through handles, so one destroyed during the
 * gesture reads as null and is skipped.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

namespace {

// Registered systems across all engines, at most one for each, since OnEnable turns a second away.
std::vector<EventSystem*> live;

// Every handler component of one object; true when it had any.
template <class H, class F>
bool Execute(GameObject* object, F&& fn) {
    if (!object) return false;
    bool any = false;
    // Indexes and reads the count again on each pass, because a handler may add components to the
    // object while the loop runs.
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        Component& c = object->ComponentAt(i);
        if (auto* h = dynamic_cast<H*>(&c); h && c.IsActiveAndEnabled()) {
            any = true;
            fn(*h);
        }
    }
    return any;
}

// The nearest object, from start upward, with an enabled component of the handler type; null when
// there is none or start is null.
template <class H>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent())
        for (std::size_t i = 0; i < o->ComponentCount(); ++i)
            if (dynamic_cast<H*>(&o->ComponentAt(i)) && o->ComponentAt(i).IsActiveAndEnabled()) return o;
    return nullptr;
}

// Only the nearest handling object gets the call, and its ancestors do not. It is returned so that
// Down can remember it as the press target.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& fn) {
    GameObject* target = FindHandler<H>(start);
    Execute<H>(target, fn);
    return target;
}

struct Layer {
    GameObject* root;
    int order;
};

// An inactive child cuts off its whole subtree. A child without override sorting adds no layer but
// is still searched, since deeper objects may have one.
void CollectLayers(GameObject& object, std::vector<Layer>& layers) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = object.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        if (child.OverrideSorting()) layers.push_back({&child, child.SortingOrder()});
        CollectLayers(child, layers);
    }
}

}  // namespace

EventSystem* EventSystem::Current() {
    Engine* engine = Engine::TryCurrent();
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (&(*it)->GetEngine() == engine) return *it;
    return nullptr;
}

void EventSystem::OnEnable() {
    for (EventSystem* other : live) {
        if (&other->GetEngine() == &GetEngine()) {
            spdlog::warn("a second EventSystem on {} stays idle; the engine has one", GetGameObject().Path());
            // The idle system is not promoted when the first one goes; it has to be enabled again.
            return;
        }
    }
    live.push_back(this);
    GetEngine().AddInputHandler(*this);
    _registered = true;
}

void EventSystem::OnDisable() {
    // An idle second system must not remove handlers or end a gesture it never had.
    if (!_registered) return;
    // Ends an open drag while its target is still known, because Reset clears it.
    if (_data.dragging)
        Execute<EndDragHandler>(_data.pointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(_data); });
    GetEngine().RemoveInputHandler(*this);
    std::erase(live, this);
    _registered = false;
    Reset();
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 point) const {
    // The same layers, in the same order, as the engine draws them.
    Engine& engine = GetEngine();
    std::vector<Layer> layers;
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            GameObject& root = scene->Root(i);
            if (!root.ActiveInHierarchy()) continue;
            layers.push_back({&root, root.SortingOrder()});
            CollectLayers(root, layers);
        }
    }
    // Stable, so layers of equal order keep the order they were collected in. Layers A, B and C
    // with orders 0, 5 and 0 sort to A, C, B, and the backward walk below visits B, C, A.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    std::vector<RaycastHit> all;
    std::vector<RaycastHit> hits;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        auto* raycaster = it->root->GetComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->IsActiveAndEnabled()) continue;
        hits.clear();
        raycaster->Raycast(point, hits);
        // Each layer's hits are appended in reverse, so the last one the raycaster lists comes
        // first and TopmostObject can take the front.
        all.insert(all.end(), hits.rbegin(), hits.rend());
    }
    return all;
}

GameObject* EventSystem::TopmostObject(Vec2 point) const {
    auto hits = RaycastAll(point);
    return hits.empty() ? nullptr : hits.front().object;
}

void EventSystem::OnPointer(const PointerEvent& event) {
    if (event.phase == PointerPhase::Scroll) {
        Scroll(event.position, event.scrollDelta);
        return;
    }
    // While a pointer is down, events of other pointers are dropped, so a second finger cannot
    // disturb the gesture.
    if (_down && event.pointer != _data.pointerId) return;
    switch (event.phase) {
        case PointerPhase::Down:
            if (!_down) {
                _data.pointerId = event.pointer;
                Down(event.position);
            }
            break;
        case PointerPhase::Move: Move(event.position); break;
        case PointerPhase::Up:
            if (_down) Up(event.position);
            break;
        case PointerPhase::Scroll: break;
    }
}

void EventSystem::Down(Vec2 position) {
    _down = true;
    // Taken before the old position is overwritten; Move and Up keep the same order.
    _data.delta = position - _data.position;
    _data.position = position;
    _data.pressPosition = position;
    _data.eligibleForClick = true;
    _data.dragging = false;
    GameObject* hit = TopmostObject(position);
    UpdateHover(hit);
    GameObject* press =
        ExecuteHierarchy<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.OnPointerDown(_data); });
    // With no handler for the down itself, an object that takes clicks still becomes the press
    // target, so Up can match it.
    if (!press) press = FindHandler<PointerClickHandler>(hit);
    _data.pointerPress = press;
    // Looked up apart from the press target, so a button can take the press while a list around it
    // takes the drag.
    GameObject* drag = FindHandler<DragHandler>(hit);
    _data.pointerDrag = drag;
    Execute<InitializePotentialDragHandler>(drag, [&](InitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(_data);
    });
}

void EventSystem::Move(Vec2 position) {
    _data.delta = position - _data.position;
    _data.position = position;
    UpdateHover(TopmostObject(position));
    if (!_down) return;
    if (!_data.dragging) {
        Vec2 moved = position - _data.pressPosition;
        // A move of (3, 4) covers a distance of 5: it starts a drag at a threshold of 5 but not at
        // 6.
        if (std::hypot(moved.x, moved.y) < dragThreshold) return;
        _data.dragging = true;
        // Passing the threshold cancels the click even when nothing handles the drag, and the
        // press target is then released as well.
        _data.eligibleForClick = false;
        GameObject* drag = _data.pointerDrag.Get();
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(_data); });
        // The drag takes the gesture over: what took the down is released without a click.
        if (GameObject* press = _data.pointerPress.Get(); press && press != drag) {
            Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(_data); });
            _data.pointerPress.Reset();
        }
    }
    // Also runs in the move that began the drag, so OnBeginDrag is followed at once by OnDrag.
    Execute<DragHandler>(_data.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(_data); });
}

void EventSystem::Up(Vec2 position) {
    _data.delta = position - _data.position;
    _data.position = position;
    GameObject* hit = TopmostObject(position);
    GameObject* press = _data.pointerPress.Get();
    Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(_data); });
    // A click needs the release to lead to the same object as the press, so letting go over a
    // child of a button without a click handler of its own still counts.
    if (press && _data.eligibleForClick && FindHandler<PointerClickHandler>(hit) == press)
        Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(_data); });
    if (_data.dragging)
        Execute<EndDragHandler>(_data.pointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(_data); });
    // Cleared only after the up, click and end-drag calls, which still see the full gesture in
    // _data.
    _down = false;
    _data.dragging = false;
    _data.eligibleForClick = false;
    _data.pointerPress.Reset();
    _data.pointerDrag.Reset();
    // A lifted finger is no longer over anything; the mouse still is.
    UpdateHover(_data.pointerId == 0 ? hit : nullptr);
}

void EventSystem::Scroll(Vec2 position, Vec2 delta) {
    // Works on a copy, so scrolling during a press does not shift the position that the next delta
    // is measured from.
    PointerEventData data = _data;
    data.position = position;
    data.scrollDelta = delta;
    ExecuteHierarchy<ScrollHandler>(TopmostObject(position), [&](ScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::UpdateHover(GameObject* hit) {
    GameObject* old = _data.pointerEnter.Get();
    if (old == hit) return;
    // Exit and enter go to every object between each end and their common ancestor.
    GameObject* common = nullptr;
    // Finds the nearest object at or above hit that is old or contains it. Going from A/B to A/C
    // gives A, so B gets an exit and C an enter while A hears nothing. Without a common ancestor
    // both walks run to their roots.
    for (GameObject* o = hit; o && !common; o = o->Parent())
        if (old && (o == old || old->IsChildOf(*o))) common = o;
    for (GameObject* o = old; o && o != common; o = o->Parent())
        Execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(_data); });
    // Changed between the two walks, so exit handlers still see the old object in _data and enter
    // handlers the new one.
    _data.pointerEnter = hit;
    for (GameObject* o = hit; o && o != common; o = o->Parent())
        Execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.OnPointerEnter(_data); });
}

// Forgets the gesture and the hover without calling any handler.
void EventSystem::Reset() {
    _down = false;
    _data = PointerEventData{};
}

}  // namespace engine
