/*
 * Builds a popup from a sized root, a panel stretched over it, and a title and close button placed
 * inside that panel. PopupPanel comes first, since the other two take the panel it returns.
 */
#include "client/ui/PopupParts.h"

#include "client/ui/UiBuild.h"
#include "engine/ui/Button.h"

namespace ui {

engine::GameObject& PopupPanel(engine::GameObject& root, engine::Vec2 size) {
    root.GetTransform().SetSizeDelta(size);
    auto& panel = AddImage(root, "Panel", "popup_panel", {});
    Stretch(panel.GetGameObject());
    return panel.GetGameObject();
}

engine::Text& PopupTitle(engine::GameObject& panel, std::string text) {
    return AddText(panel, "TitleText", std::move(text), {{0.5f, 1}, {0, -60}, {540, 80}}, 44, {59, 98, 217, 255});
}

engine::GameObject& PopupCloseButton(engine::GameObject& panel, Popup& popup, std::string label) {
    auto& button = AddButton(panel, "BtnClose", "button_green", {{0.5f, 0}, {0, 80}, {300, 96}}, std::move(label), 38);
    // The click handler keeps this pointer, so the popup must live as long as the button can be
    // clicked.
    Popup* target = &popup;
    button.onClick.Subscribe(target, "close",
                             [target](engine::Object&, const engine::ButtonClick&) { target->OnPopupClose(); });
    return button.GetGameObject();
}

}  // namespace ui
