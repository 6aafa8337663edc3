#include "client/ui/NotiBadge.h"

#include <string>

#include "engine/GameObject.h"

// Found at wake-up rather than at start, so a count set on the frame it is made is kept.
void NotiBadge::Awake() {
    bgImage = GetComponent<engine::Image>();
    for (std::size_t i = 0; i < GetGameObject().ChildCount() && !valueText; ++i)
        valueText = GetGameObject().Child(i).GetComponentInChildren<engine::Text>(true);
}

void NotiBadge::SetValue(int value) {
    if (bgImage) bgImage->SetEnabled(value > 0);
    if (valueText) valueText->text = value > 0 ? std::to_string(value) : std::string();
}
