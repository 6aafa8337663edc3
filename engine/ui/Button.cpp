/*
 * Raises onClick with the pointer position, unless the button is disabled or not interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise(*this, {data.position});
}

}  // namespace engine
