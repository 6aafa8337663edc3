/*
 * Switches the canvas one level above popupParent between a lifted sorting order and the manager's
 * normal one; if any link to it is absent, the order is left alone.
 */
#include "client/daily/PopupLayerOrder.h"

#include "client/ui/PopupManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace popup_layer {
namespace {

engine::Canvas* LayerCanvas() {
    auto* popups = PopupManager::Registered();
    auto* parent = popups ? popups->popupParent.Get() : nullptr;
    auto* layer = parent ? parent->Parent() : nullptr;
    return layer ? layer->GetComponent<engine::Canvas>() : nullptr;
}

}  // namespace

void Lift() {
    if (auto* canvas = LayerCanvas()) canvas->SetSortingOrder(liftedOrder);
}

void Restore() {
    if (auto* canvas = LayerCanvas()) canvas->SetSortingOrder(PopupManager::sortingOrder);
}

int CurrentOrder() {
    auto* canvas = LayerCanvas();
    // -1 reports that no canvas was found.
    return canvas ? canvas->SortingOrder() : -1;
}

}  // namespace popup_layer
