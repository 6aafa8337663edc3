#pragma once
#include "engine/base/Event.h"
#include "engine/base/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine {

struct SliderChanged {
    float value = 0;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between min and max, shown by a fill (its anchors grow with the value) and a handle
// (anchored at the value), set by pressing or dragging along it.
class Slider final : public Selectable, public DragHandler {
public:
    Handle<GameObject> fillRect;
    Handle<GameObject> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<SliderChanged> onValueChanged;

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);

    float Value() const { return _value; }
    void SetValue(float value);  // clamped (and rounded); raises onValueChanged when it changes
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FollowPointer(Vec2 position);
    int Axis() const;
    bool Reversed() const;

    float _min = 0, _max = 1, _value = 0;
    bool _wholeNumbers = false;
};

}  // namespace engine
