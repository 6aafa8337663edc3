/*
 * Applies one alpha to its object while enabled and answers whether the groups above an object let
 * touches or interaction through.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
    // A disabled group only stores the alpha; OnEnable applies it later.
    if (IsActiveAndEnabled()) GetGameObject().SetRenderAlpha(_alpha);
}

void CanvasGroup::OnEnable() { GetGameObject().SetRenderAlpha(_alpha); }
// Restores full alpha, not the value the object had before the group was enabled.
void CanvasGroup::OnDisable() { GetGameObject().SetRenderAlpha(1); }

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    // The walk starts at the object itself, and a single refusing group decides; a group nearer
    // the object cannot override it.
    for (const GameObject* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->IsActiveAndEnabled() && !g->blocksRaycasts) return false;
    return true;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->IsActiveAndEnabled() && !g->interactable) return false;
    return true;
}

}  // namespace engine
