#pragma once
#include "engine/GameObject.h"
#include "engine/Geometry.h"
#include "engine/base/Handle.h"

namespace engine {

// One pointer's state as the EventSystem hands it to handlers (output pixels).
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;  // since the previous event of this pointer
    Vec2 pressPosition;
    Vec2 scrollDelta;
    Handle<GameObject> pointerEnter;  // the object under the pointer
    Handle<GameObject> pointerPress;  // what took the down
    Handle<GameObject> pointerDrag;   // what takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

// Handlers are found on the hit object or the nearest ancestor that has one; every enabled
// component of that object implementing the interface is called.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
// Called on the drag target at the down, before any drag (a scroll view stops gliding).
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData&) = 0;
};

}  // namespace engine
