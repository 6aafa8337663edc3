#pragma once
#include "engine/Component.h"
#include "engine/base/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

struct ColorBlock {
    Color normal{255, 255, 255, 255};
    Color highlighted{245, 245, 245, 255};
    Color pressed{200, 200, 200, 255};
    Color disabled{200, 200, 200, 128};
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// Base of the touchable widgets: tints its target graphic by state (normal, highlighted while
// the pointer is over it, pressed while held on it, disabled) and can shrink while held.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    Handle<Graphic> targetGraphic;  // found on the same object at wake-up when not set
    ColorBlock colors;
    float pressScale = 1;  // the object's scale is multiplied by this while held

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    SelectionState State() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override { ApplyState(); }
    void Update() override { ApplyState(); }
    void OnDisable() override;
    void ApplyState();

private:
    void Release();

    bool _interactable = true;
    bool _held = false;
    bool _inside = false;
    bool _scaled = false;
    Vec2 _restScale{1, 1};
};

}  // namespace engine
