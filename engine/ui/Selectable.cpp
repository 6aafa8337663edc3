/*
 * Turns pointer events and the interactable flags into one state and shows it as a tint on the
 * target graphic. The handlers only set flags, and ApplyState derives the state afresh from them.
 * The header's Update calls it too, so a change in a canvas group above shows without a
 * notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) Release();
    ApplyState();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // A held pointer that slides off falls back to Normal and becomes Pressed again when it
    // returns, as _held outlasts the exit.
    if (_held && _inside) return SelectionState::Pressed;
    if (_inside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    switch (State()) {
        case SelectionState::Normal: g->SetStateTint(colors.normal); break;
        case SelectionState::Highlighted: g->SetStateTint(colors.highlighted); break;
        case SelectionState::Pressed: g->SetStateTint(colors.pressed); break;
        case SelectionState::Disabled: g->SetStateTint(colors.disabled); break;
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _held = true;
    // Without the _scaled test, a second pointer's down would store the shrunk scale as the one to
    // return to.
    if (pressScale != 1 && !_scaled) {
        _restScale = GetTransform().LocalScale();
        GetTransform().SetLocalScale(_restScale * pressScale);
        _scaled = true;
    }
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    Release();
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _inside = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _inside = false;
    ApplyState();
}

void Selectable::OnDisable() {
    Release();
    _inside = false;
    // Set directly, because State() could still answer Disabled here.
    if (Graphic* g = targetGraphic.Get()) g->SetStateTint(colors.normal);
}

void Selectable::Release() {
    _held = false;
    if (_scaled) {
        GetTransform().SetLocalScale(_restScale);
        _scaled = false;
    }
}

}  // namespace engine
