/*
 * Finds the graphics under a point by walking one drawing layer depth first. Raycast checks the
 * groups above the layer's root, then Walk takes an object's own graphics before its children,
 * which gives draw order. A blocked or masked object ends the walk for its whole subtree.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

bool BlocksRaycasts(const GameObject& object) {
    for (auto* g : object.GetComponents<CanvasGroup>())
        if (g->IsActiveAndEnabled() && !g->blocksRaycasts) return false;
    return true;
}

void Walk(const GameObject& object, Vec2 point, std::vector<RaycastHit>& hits) {
    if (!BlocksRaycasts(object)) return;
    // A mask clips touches as it clips drawing: nothing of its subtree outside it is hit.
    if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->IsActiveAndEnabled() && !mask->Contains(point))
        return;
    for (auto* g : object.GetComponents<Graphic>())
        if (g->IsActiveAndEnabled() && g->raycastTarget && g->HitTest(point)) hits.push_back({g, &g->GetGameObject()});
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const GameObject& child = object.Child(i);
        // An override-sorting child starts another layer, so its hits must not mix into this one's
        // order.
        if (child.ActiveInHierarchy() && !child.OverrideSorting()) Walk(child, point, hits);
    }
}

}  // namespace

void GraphicRaycaster::Raycast(Vec2 point, std::vector<RaycastHit>& hits) const {
    const GameObject& root = GetGameObject();
    if (!root.ActiveInHierarchy()) return;
    // Walk sees groups only from the root down, so those above a nested canvas are asked here.
    if (const GameObject* parent = root.Parent(); parent && !CanvasGroup::AllowsRaycasts(*parent)) return;
    Walk(root, point, hits);
}

}  // namespace engine
