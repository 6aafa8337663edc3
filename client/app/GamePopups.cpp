#include "client/app/GamePopups.h"

#include "client/app/PopupNetworkDisconnected.h"
#include "client/app/UiBuild.h"
#include "client/ui/PopupCommonMessage.h"
#include "client/ui/PopupTest.h"
#include "engine/ui/Button.h"

namespace {

engine::Template TestPopup() {
    return {"PopupTest", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupTest>();
                auto& panel = GamePopups::Panel(root, {600, 460});
                GamePopups::Title(panel, "Test");
                GamePopups::CloseButton(panel, popup, "Close");
            }};
}

engine::Template CommonMessagePopup() {
    return {"PopupCommonMessage", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupCommonMessage>();
                auto& panel = GamePopups::Panel(root, {620, 520});
                popup.titleText = &GamePopups::Title(panel, "");
                auto& desc = ui::AddText(panel, "DescText", "", {{0.5f, 0.5f}, {0, 20}, {540, 200}}, 32,
                                         {60, 60, 90, 255});
                desc.font = "Text";
                popup.descText = &desc;
                GamePopups::CloseButton(panel, popup, "OK");
            }};
}

engine::Template NetworkDisconnectedPopup() {
    return {"PopupNetworkDisconnected", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupNetworkDisconnected>();
                auto& panel = GamePopups::Panel(root, {620, 520});
                GamePopups::Title(panel, "Connection Lost");
                auto& desc = ui::AddText(panel, "DescText",
                                         "The connection to the server was lost. Tap OK to sign in again.",
                                         {{0.5f, 0.5f}, {0, 20}, {540, 200}}, 32, {60, 60, 90, 255});
                desc.font = "Text";
                GamePopups::CloseButton(panel, popup, "OK");
            }};
}

}  // namespace

void GamePopups::Register(PopupList& list) {
    list.Register(PopupType::PopupTest, TestPopup());
    list.Register(PopupType::PopupCommonMessage, CommonMessagePopup());
    list.Register(PopupType::PopupNetworkDisconnected, NetworkDisconnectedPopup());
}

engine::GameObject& GamePopups::Panel(engine::GameObject& root, engine::Vec2 size) {
    root.GetTransform().SetSizeDelta(size);
    auto& panel = ui::AddImage(root, "Panel", "popup_panel", {});
    ui::Stretch(panel.GetGameObject());
    return panel.GetGameObject();
}

engine::Text& GamePopups::Title(engine::GameObject& panel, std::string text) {
    return ui::AddText(panel, "TitleText", std::move(text), {{0.5f, 1}, {0, -60}, {540, 80}}, 44, {59, 98, 217, 255});
}

engine::GameObject& GamePopups::CloseButton(engine::GameObject& panel, Popup& popup, std::string label) {
    auto& button = ui::AddButton(panel, "BtnClose", "button_green", {{0.5f, 0}, {0, 80}, {300, 96}}, std::move(label), 38);
    Popup* target = &popup;
    button.onClick.Subscribe(target, "close", [target](engine::Object&, const engine::ButtonClick&) { target->OnPopupClose(); });
    return button.GetGameObject();
}
