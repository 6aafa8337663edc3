/*
 * Passes the canvas's sorting settings to its object and keeps the tree below laid out. Enabling,
 * LateUpdate and OnRender each call UpdateLayout, but only on a root canvas, whose layout pass
 * also covers the canvases nested in it.
 */
#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Layout.h"

namespace engine {

void Canvas::SetSortingOrder(int order) {
    _sortingOrder = order;
    ApplySorting();
}

void Canvas::SetOverrideSorting(bool overrideSorting) {
    _overrideSorting = overrideSorting;
    ApplySorting();
}

void Canvas::ApplySorting() { GetGameObject().SetSortingOrder(_sortingOrder, _overrideSorting); }

bool Canvas::IsRootCanvas() const {
    // Disabled canvases above do not count, so a nested canvas acts as root while they are off.
    for (GameObject* p = GetGameObject().Parent(); p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
    return true;
}

void Canvas::UpdateLayout() {
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled()) {
        scaler->Apply();
    } else if (!GetGameObject().Parent()) {
        // Without a scaler a scene-root canvas covers the screen in output pixels.
        RectTransform& t = GetTransform();
        // Each setter runs only on a difference, so a canvas that already fits leaves its
        // transform untouched.
        if (t.AnchorMin() != Vec2{0, 0} || t.AnchorMax() != Vec2{1, 1}) t.SetAnchors({0, 0}, {1, 1});
        if (t.SizeDelta() != Vec2{}) t.SetSizeDelta({});
        if (t.AnchoredPosition() != Vec2{}) t.SetAnchoredPosition({});
        if (t.LocalScale() != Vec2{1, 1}) t.SetLocalScale(1);
    }
    // Comes last, so the layout works from the rectangle just fitted.
    Layout::Rebuild(GetGameObject());
}

void Canvas::OnEnable() {
    ApplySorting();
    if (IsRootCanvas()) UpdateLayout();
}

void Canvas::LateUpdate() {
    if (IsRootCanvas()) UpdateLayout();
}

void Canvas::OnRender(RenderContext&) {
    if (IsRootCanvas()) UpdateLayout();
}

}  // namespace engine
