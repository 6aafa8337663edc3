#pragma once
#include "engine/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Handle.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

struct ScrollChanged {
    Vec2 normalizedPosition;
};

// A content rectangle moved inside a viewport by dragging, with inertia after release and
// elastic (or clamped) ends. Positions are the content's anchored position in the viewport's
// units (y up); the content is a child of the viewport. Normalized positions run 0..1 on each
// axis: x 0 = left end shown, y 0 = bottom end shown.
class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<GameObject> content;
    Handle<GameObject> viewport;  // its own object when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to settle back after an overscroll
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second of gliding
    float scrollSensitivity = 1;
    Event<ScrollChanged> onValueChanged;

    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

    // Content and viewport rectangles in the viewport's local units (y up).
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;  // at least as large as the view, grown around the pivot

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void LateUpdate() override;
    // A view hidden mid-drag never hears the drag end: it starts still and undragged.
    void OnDisable() override;

private:
    const GameObject* ViewObject() const;
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 position);
    // How far the content must move to sit inside its bounds if it moved by `delta`.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetNormalizedAxis(float value, int axis);

    Vec2 _velocity;
    bool _dragging = false;
    Vec2 _pointerStart;
    Vec2 _contentStart;
    Vec2 _prevPosition;
    Bounds _prevView, _prevContent;
    bool _hasPrev = false;
};

}  // namespace engine
