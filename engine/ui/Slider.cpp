/*
 * Keeps a value within a range and mirrors it in the anchors of a fill and a handle. Setters and
 * pointer input all end in Set, which limits the value, moves the visuals and then raises the
 * event. Pointer positions become a fraction of the track first, so direction matters only in the
 * visuals and in FollowPointer.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace engine {

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = max;
    // Running the old value through Set again fits it to the new range, and raises the event if
    // that changes it.
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
    if (_max == _min) return 0;
    // A range may run backwards: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(_min + (_max - _min) * std::clamp(normalized, 0.0f, 1.0f));
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::Set(float value, bool notify) {
    float lo = std::min(_min, _max), hi = std::max(_min, _max);
    float v = std::clamp(value, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    bool changed = v != _value;
    _value = v;
    // Done even when the value is unchanged, since a new range moves the handle too, and before
    // the event, so handlers see the visuals up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(*this, {v});
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = Axis();
    auto along = [axis](Vec2 v, float value) {
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    if (GameObject* fill = fillRect.Get()) {
        RectTransform& t = fill->GetTransform();
        // At 0.25 the fill spans 0..0.25, or 0.75..1 when reversed; the anchors across the axis
        // stay as they were.
        Vec2 min = along(t.AnchorMin(), Reversed() ? 1 - n : 0);
        Vec2 max = along(t.AnchorMax(), Reversed() ? 1 : n);
        if (min != t.AnchorMin() || max != t.AnchorMax()) t.SetAnchors(min, max);
    }
    if (GameObject* handle = handleRect.Get()) {
        RectTransform& t = handle->GetTransform();
        float at = Reversed() ? 1 - n : n;
        Vec2 min = along(t.AnchorMin(), at), max = along(t.AnchorMax(), at);
        if (min != t.AnchorMin() || max != t.AnchorMax()) t.SetAnchors(min, max);
    }
}

void Slider::FollowPointer(Vec2 position) {
    // Measured along the area the handle (or else the fill) moves in.
    const GameObject* area = &GetGameObject();
    if (GameObject* h = handleRect.Get(); h && h->Parent())
        area = h->Parent();
    else if (GameObject* f = fillRect.Get(); f && f->Parent())
        area = f->Parent();
    const RectTransform& t = area->GetTransform();
    Vec2 local = t.WorldToLocal(position);
    Rect r = t.LocalRect();
    float length = Axis() == 0 ? r.w : r.h;
    if (length <= 0) return;
    // On a track whose local x starts at -50 and is 200 wide, a pointer at local x 0 gives 50 /
    // 200 = 0.25.
    float n = Axis() == 0 ? (local.x - r.x) / length : (local.y - r.y) / length;
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) FollowPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) FollowPointer(data.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The direction and the two handles are plain fields, so what was assigned to them before
    // enabling is only shown from here on.
    UpdateVisuals();
}

}  // namespace engine
