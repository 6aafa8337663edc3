#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/InputHandler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// Turns the engine's pointer input into UI events: down, up, click, enter, exit, drag and
// scroll, delivered to the topmost graphic hit (by drawing layer order, then draw order).
// One pointer drives at a time: other fingers are ignored until it lifts. A click is an up on
// the object that took the down, with no drag in between (moving past dragThreshold is a drag).
class EventSystem final : public Component, public InputHandler {
public:
    float dragThreshold = 10;  // output pixels

    // The enabled event system of the current engine, if any.
    static EventSystem* Current();

    // Every hit under `point`, the topmost first; TopmostObject is the first one's object.
    std::vector<RaycastHit> RaycastAll(Vec2 point) const;
    GameObject* TopmostObject(Vec2 point) const;
    bool IsDragging() const { return _data.dragging; }

    // A wheel turn over `position`, for back ends that have one.
    void Scroll(Vec2 position, Vec2 delta);

    void OnPointer(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Down(Vec2 position);
    void Move(Vec2 position);
    void Up(Vec2 position);
    void UpdateHover(GameObject* hit);
    void Reset();

    PointerEventData _data;
    bool _down = false;
    bool _registered = false;
};

}  // namespace engine
