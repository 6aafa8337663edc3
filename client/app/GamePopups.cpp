#include "client/app/GamePopups.h"

#include "client/app/PopupNetworkDisconnected.h"
#include "client/ui/PopupCommonMessage.h"
#include "client/ui/PopupParts.h"
#include "client/ui/PopupTest.h"
#include "client/ui/UiBuild.h"

namespace {

engine::Template TestPopup() {
    return {"PopupTest", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupTest>();
                auto& panel = ui::PopupPanel(root, {600, 460});
                ui::PopupTitle(panel, "Test");
                ui::PopupCloseButton(panel, popup, "Close");
            }};
}

engine::Template CommonMessagePopup() {
    return {"PopupCommonMessage", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupCommonMessage>();
                auto& panel = ui::PopupPanel(root, {620, 520});
                popup.titleText = &ui::PopupTitle(panel, "");
                auto& desc = ui::AddText(panel, "DescText", "", {{0.5f, 0.5f}, {0, 20}, {540, 200}}, 32,
                                         {60, 60, 90, 255});
                desc.font = "Text";
                popup.descText = &desc;
                ui::PopupCloseButton(panel, popup, "OK");
            }};
}

engine::Template NetworkDisconnectedPopup() {
    return {"PopupNetworkDisconnected", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupNetworkDisconnected>();
                auto& panel = ui::PopupPanel(root, {620, 520});
                ui::PopupTitle(panel, "Connection Lost");
                auto& desc = ui::AddText(panel, "DescText",
                                         "The connection to the server was lost. Tap OK to sign in again.",
                                         {{0.5f, 0.5f}, {0, 20}, {540, 200}}, 32, {60, 60, 90, 255});
                desc.font = "Text";
                ui::PopupCloseButton(panel, popup, "OK");
            }};
}

}  // namespace

void GamePopups::Register(PopupList& list) {
    list.Register(PopupType::PopupTest, TestPopup());
    list.Register(PopupType::PopupCommonMessage, CommonMessagePopup());
    list.Register(PopupType::PopupNetworkDisconnected, NetworkDisconnectedPopup());
}
