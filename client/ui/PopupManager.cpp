/*
 * Opens popups from pooled templates and keeps them as a stack of handles. Open and Close both
 * reset the scene's currency layer first and then run OnPopupShow on the popup that ends up on
 * top, so that popup can set the layer its own way. The backdrop is placed again after each of
 * these changes. CloseByBackBlock and the back key go through the popup's OnPopupClose, whose base
 * version calls Close() here and then runs the close action.
 */
#include "client/ui/PopupManager.h"

#include <spdlog/spdlog.h>

#include "client/ui/BackBlocking.h"
#include "client/ui/DynamicCanvasScaler.h"
#include "client/ui/ObjectGenerator.h"
#include "client/ui/PopupList.h"
#include "client/ui/SoundManager.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

namespace {

void Stretch(engine::GameObject& object) {
    auto& rt = object.GetTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
}

}  // namespace

void PopupManager::Awake() {
    // A second instance builds no canvas, so there is one popup layer.
    if (Registered() == this) BuildLayer();
}

void PopupManager::BuildLayer() {
    auto& canvas = GetEngine().PersistentScene().CreateObject("PopupCanvas");
    canvas.AddComponent<engine::CanvasScaler>();
    canvas.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
    canvas.AddComponent<engine::GraphicRaycaster>();
    canvasScaler = &canvas.AddComponent<DynamicCanvasScaler>();
    auto& parent = canvas.AddChild("PopupParent");
    Stretch(parent);
    popupParent = &parent;
    auto& backdrop = parent.AddChild("BackBlock");
    Stretch(backdrop);
    backdrop.AddComponent<engine::Image>();
    backdrop.AddComponent<BackBlocking>();
    backdrop.SetActive(false);
    backBlockPanel = &backdrop;
}

void PopupManager::DropDead() {
    // A handle whose popup was destroyed tests as empty. With those gone, back() in Open and Close
    // gives a live popup.
    std::erase_if(openedPopupList, [](const engine::Handle<Popup>& p) { return !p; });
}

void PopupManager::PlayTouch(bool enabled) {
    if (enabled) SoundManager::Instance().PlaySFX(Sfx_Name::bt_common_touch);
}

Popup* PopupManager::Open(PopupType type, std::function<void()> closeEvent) {
    DropDead();
    const engine::Template* tmpl = PopupList::Instance().GetPopup(type);
    if (!tmpl) {
        spdlog::error("popup {} ({}): no template is registered; nothing opens", PopupTypeName(type),
                      static_cast<int>(type));
        return nullptr;
    }
    if (sceneCurrencyLayer) sceneCurrencyLayer();
    auto& pool = ObjectGenerator::Instance();
    engine::GameObject* object = pool.GenerateObject(tmpl, popupParent.Get());
    auto* popup = object->GetComponent<Popup>();
    if (!popup) {
        spdlog::error("popup {}: its template has no Popup component; nothing opens", PopupTypeName(type));
        // The object goes back to the pool, or it would stay under the popup layer without being
        // on the stack.
        pool.UnActiveObject(*object);
        return nullptr;
    }
    popup->type = type;
    popup->closeEvent = std::move(closeEvent);
    object->GetTransform().SetSize(pool.Shape(*tmpl).size);
    if (!popup->canOverlapPopup && !openedPopupList.empty()) {
        Popup* below = openedPopupList.back().Get();
        // Stopped at its rest scale before it is hidden, because Close() plays its opening again
        // and takes the scale it finds as the rest scale.
        below->StopOpenAnimation();
        below->GetGameObject().SetActive(false);
    }
    openedPopupList.push_back(popup);
    SetBackBlockBlur();
    popup->OnPopupShow();
    popup->PlayOpenAnimation();
    PlayTouch(popup->isPlayOpenSound);
    return popup;
}

void PopupManager::Close() {
    DropDead();
    if (openedPopupList.empty()) return;
    if (sceneCurrencyLayer) sceneCurrencyLayer();
    Popup* popped = openedPopupList.back().Get();
    openedPopupList.pop_back();
    popped->StopOpenAnimation();
    PlayTouch(popped->isPlayCloseSound);
    if (!openedPopupList.empty()) {
        Popup* top = openedPopupList.back().Get();
        // A popup that overlaps left the one below visible, so that one needs no second opening
        // and gets just OnPopupShow.
        if (!popped->canOverlapPopup) {
            top->GetGameObject().SetActive(true);
            top->PlayOpenAnimation();
        }
        top->OnPopupShow();
    }
    ObjectGenerator::Instance().UnActiveObject(popped->GetGameObject());
    SetBackBlockBlur();
}

// Each round pops one popup, so the loop ends. A popup uncovered on the way still gets OnPopupShow
// before its own turn comes.
void PopupManager::CloseAllPopup() {
    while (DropDead(), !openedPopupList.empty()) Close();
}

Popup* PopupManager::GetCurrentPopup() const {
    // Being const, this can't drop dead handles, so it walks down from the top to the first live
    // popup.
    for (auto it = openedPopupList.rbegin(); it != openedPopupList.rend(); ++it)
        if (Popup* p = it->Get()) return p;
    return nullptr;
}

PopupType PopupManager::GetCurrentPopupType() const {
    Popup* top = GetCurrentPopup();
    return top ? top->type : PopupType::PopupNone;
}

void PopupManager::CloseByBackBlock() {
    Popup* top = GetCurrentPopup();
    if (top && top->useBackBlockClose) top->OnPopupClose();
}

void PopupManager::SetBackBlockBlur() {
    engine::GameObject* backdrop = backBlockPanel.Get();
    if (!backdrop) return;
    Popup* top = GetCurrentPopup();
    if (!top) {
        backdrop->SetActive(false);
        return;
    }
    backdrop->SetActive(true);
    // With three popups open the index is 2: two popups lie below the backdrop and the top one
    // above it, as long as the parent holds just these and the backdrop.
    backdrop->SetSiblingIndex(static_cast<int>(openedPopupList.size()) - 1);
    if (auto* blocking = backdrop->GetComponent<BackBlocking>()) blocking->SetBackBlock(*top);
}

void PopupManager::Update() {
    if (!GetEngine().KeyWentDown(engine::KeyCode::Back)) return;
    Popup* top = GetCurrentPopup();
    if (top && top->canBackButtonClose) top->OnPopupClose();
}
