/*
 * Moves a content object inside a view from drags, wheel turns and its own velocity. Drag and
 * wheel handlers move the content at once, while LateUpdate glides or springs it when no drag is
 * on, measures the velocity during one, and raises onValueChanged if anything differs from the
 * last pass. CalculateOffset is the shared test for being past an end; the movement types differ
 * in how they use its result. The _prev fields hold the last pass's state, so LateUpdate must read
 * them before it overwrites them.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// The pull of an overscroll: the further past the end, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = overStretching < 0 ? -1.0f : 1.0f;
    // Grows towards viewSize without reaching it: a stretch of 100 in a view of 200 gives (1 - 1 /
    // 1.275) * 200, about 43.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards `target` that settles in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps an elasticity of zero from dividing by zero below.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

}  // namespace

const GameObject* ScrollRect::ViewObject() const {
    const GameObject* v = viewport.Get();
    return v ? v : &GetGameObject();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = ViewObject()->GetTransform().LocalRect();
    return {{r.x, r.y}, {r.x + r.w, r.y + r.h}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const GameObject* c = content.Get();
    if (!c) return {};
    const RectTransform& ct = c->GetTransform();
    const RectTransform& vt = ViewObject()->GetTransform();
    Rect r = ct.LocalRect();
    // Both corners go through world space, as the content may have its own scale; min and max are
    // then sorted again in case the transform flips them.
    Vec2 a = vt.WorldToLocal(ct.LocalToWorld({r.x, r.y}));
    Vec2 b = vt.WorldToLocal(ct.LocalToWorld({r.x + r.w, r.y + r.h}));
    Vec2 min{std::min(a.x, b.x), std::min(a.y, b.y)}, max{std::max(a.x, b.x), std::max(a.y, b.y)};
    // A content smaller than the view behaves as if it filled it, kept where its pivot says.
    Bounds view = ViewBounds();
    Vec2 pivot = ct.Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(view.Size(), axis) - (At(max, axis) - At(min, axis));
        if (excess > 0) {
            // A view of 100 with content of 60 leaves an excess of 40; a pivot of 1 puts it all
            // below min, a pivot of 0.5 puts 20 on either side.
            At(min, axis) -= excess * At(pivot, axis);
            At(max, axis) += excess * (1 - At(pivot, axis));
        }
    }
    return {min, max};
}

Vec2 ScrollRect::ContentPosition() const {
    const GameObject* c = content.Get();
    return c ? c->GetTransform().AnchoredPosition() : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 position) {
    GameObject* c = content.Get();
    if (!c) return;
    Vec2 current = c->GetTransform().AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) c->GetTransform().SetAnchoredPosition(position);
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Bounds view = ViewBounds(), bounds = ContentBounds();
    if (horizontal) {
        // With a view of 0..100 and content of 0..300, a delta of 20 leaves a gap at the left and
        // gives -20, the move that closes it. As ContentBounds is at least as large as the view,
        // there cannot be a gap at both ends.
        float minOffset = view.min.x - (bounds.min.x + delta.x);
        float maxOffset = view.max.x - (bounds.max.x + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.min.y - (bounds.min.y + delta.y);
        float maxOffset = view.max.y - (bounds.max.y + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

Vec2 ScrollRect::NormalizedPosition() const {
    Bounds view = ViewBounds(), bounds = ContentBounds();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
        // Nothing is hidden here, so dividing would blow up; the answer is one end or the other.
        if (hidden <= 0.001f)
            At(out, axis) = At(view.min, axis) > At(bounds.min, axis) ? 1.0f : 0.0f;
        else
            At(out, axis) = (At(view.min, axis) - At(bounds.min, axis)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedAxis(position.x, 0);
    SetNormalizedAxis(position.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    GameObject* c = content.Get();
    if (!c) return;
    Bounds view = ViewBounds(), bounds = ContentBounds();
    float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
    // In a view of 0..100 with content 300 wide, 200 is hidden, so a value of 0.5 puts the
    // content's left edge at -100.
    float contentMin = At(view.min, axis) - value * hidden;
    Vec2 position = ContentPosition();
    At(position, axis) += contentMin - At(bounds.min, axis);
    if (std::abs(At(position, axis) - At(ContentPosition(), axis)) > 0.01f) {
        // Set directly rather than through SetContentPosition, so this also moves an axis whose
        // dragging is switched off.
        c->GetTransform().SetAnchoredPosition(position);
        At(_velocity, axis) = 0;
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled()) return;
    // From where the finger went down, so the content does not lag by the drag threshold.
    _pointerStart = ViewObject()->GetTransform().WorldToLocal(data.pressPosition);
    // Each drag event works from this fixed start instead of adding up deltas, so an overscroll
    // unwinds exactly as the finger returns.
    _contentStart = ContentPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!_dragging || !IsActiveAndEnabled()) return;
    Vec2 cursor = ViewObject()->GetTransform().WorldToLocal(data.position);
    Vec2 position = _contentStart + (cursor - _pointerStart);
    Vec2 offset = CalculateOffset(position - ContentPosition());
    // This puts the content right at the end it passed; the elastic case then gives part of the
    // stretch back. Pulled 100 past the left end of a view of 200, the offset is -100 and the
    // content rests about 43 past the end.
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        Vec2 viewSize = ViewBounds().Size();
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0) At(position, axis) -= RubberDelta(At(offset, axis), At(viewSize, axis));
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled()) return;
    Vec2 delta = data.scrollDelta;
    // A plain wheel turns along whichever axis the view scrolls.
    if (vertical && !horizontal && std::abs(delta.x) > std::abs(delta.y)) delta = {0, delta.x};
    if (horizontal && !vertical && std::abs(delta.y) > std::abs(delta.x)) delta = {delta.y, 0};
    Vec2 position = ContentPosition() + delta * scrollSensitivity;
    // Only the clamped type stops here; an elastic content may pass the end and is pulled back by
    // LateUpdate.
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - ContentPosition());
    SetContentPosition(position);
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::UnscaledDeltaTime();
    // A paused frame would otherwise divide by zero when the velocity is measured.
    if (dt <= 0) return;
    Vec2 offset = CalculateOffset({});
    if (!_dragging && (offset != Vec2{} || _velocity != Vec2{})) {
        Vec2 position = ContentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(_velocity, axis);
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float p = At(position, axis);
                // The spring also takes over the glide's velocity, so content that runs past an
                // end slows down and turns back without a jolt.
                At(position, axis) = SmoothDamp(p, p + At(offset, axis), v, elasticity, dt);
                if (std::abs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes gliding independent of the frame rate: at 0.135, half a second
                // keeps about 0.37 of the speed however many frames it takes.
                v *= std::pow(decelerationRate, dt);
                // The decay alone would approach zero without end; the cut lets the content come
                // to rest.
                if (std::abs(v) < 1) v = 0;
                At(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - ContentPosition());
        SetContentPosition(position);
    }
    if (_dragging && inertia) {
        // _prevPosition is still the last pass's position here. The blend smooths uneven pointer
        // events: a frame of 0.016 s takes 16% of the new speed, one of 0.1 s or more takes all of
        // it.
        Vec2 moved = (ContentPosition() - _prevPosition) * (1 / dt);
        float t = std::min(1.0f, dt * 10);
        _velocity = _velocity + (moved - _velocity) * t;
    }
    Bounds view = ViewBounds(), bounds = ContentBounds();
    Vec2 position = ContentPosition();
    auto same = [](const Bounds& a, const Bounds& b) { return a.min == b.min && a.max == b.max; };
    if (!_hasPrev || !same(view, _prevView) || !same(bounds, _prevContent) || position != _prevPosition) {
        // The first pass only records the state, so laying out the view for the first time raises
        // no event.
        bool first = !_hasPrev;
        _prevView = view;
        _prevContent = bounds;
        _prevPosition = position;
        _hasPrev = true;
        if (!first) onValueChanged.Raise(*this, {NormalizedPosition()});
    }
}

}  // namespace engine
