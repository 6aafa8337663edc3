/*
 * Describes each popup as a template, a name with a function that builds the popup under a given
 * root, and hands the templates to the list. A builder adds the popup's component first, because
 * the buttons and texts made after it are tied to that component. The pointers stored in a
 * component lead to objects under its own root, so they belong to the same popup.
 */
#include "client/app/GamePopups.h"

#include "client/app/PopupNetworkDisconnected.h"
#include "client/app/PopupSignInName.h"
#include "client/ui/PopupCommonMessage.h"
#include "client/ui/PopupParts.h"
#include "client/ui/PopupTest.h"
#include "client/ui/UiBuild.h"

namespace {

// The smallest form of the pattern: component, panel, title and a close button tied to the popup.
engine::Template TestPopup() {
    return {"PopupTest", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupTest>();
                auto& panel = ui::PopupPanel(root, {600, 460});
                ui::PopupTitle(panel, "Test");
                ui::PopupCloseButton(panel, popup, "Close");
            }};
}

engine::Template CommonMessagePopup() {
    return {
        "PopupCommonMessage", [](engine::GameObject& root) {
            auto& popup = root.AddComponent<PopupCommonMessage>();
            auto& panel = ui::PopupPanel(root, {620, 520});
            // Title and description start empty, and the component gets pointers to both, so one
            // template can serve for different messages.
            popup.titleText = &ui::PopupTitle(panel, "");
            auto& desc = ui::AddText(panel, "DescText", "", {{0.5f, 0.5f}, {0, 20}, {540, 200}}, 32, {60, 60, 90, 255});
            desc.font = "Text";
            popup.descText = &desc;
            ui::PopupCloseButton(panel, popup, "OK");
        }};
}

engine::Template NetworkDisconnectedPopup() {
    // The wording is fixed, so the component needs no pointers to its texts. FirstLoadGame shows
    // this popup when the network reports a lost connection.
    return {"PopupNetworkDisconnected", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupNetworkDisconnected>();
                auto& panel = ui::PopupPanel(root, {620, 520});
                ui::PopupTitle(panel, "Connection Lost");
                auto& desc =
                    ui::AddText(panel, "DescText", "The connection to the server was lost. Tap OK to sign in again.",
                                {{0.5f, 0.5f}, {0, 20}, {540, 200}}, 32, {60, 60, 90, 255});
                desc.font = "Text";
                ui::PopupCloseButton(panel, popup, "OK");
            }};
}

// The name the player signs in under, typed into a field with OK and Cancel beneath.
engine::Template SignInNamePopup() {
    return {"PopupSignInName", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupSignInName>();
                auto& panel = ui::PopupPanel(root, {620, 560});
                ui::PopupTitle(panel, "Sign in with a Name");
                auto& desc = ui::AddText(panel, "DescText",
                                         "Type the name to play under. The same name brings back the same player.",
                                         {{0.5f, 1}, {0, -170}, {540, 110}}, 28, {60, 60, 90, 255});
                desc.font = "Text";
                auto& field = ui::AddImage(panel, "NameField", "button_grey", {{0.5f, 0.5f}, {0, -20}, {520, 96}});
                auto& label = ui::AddText(field.GetGameObject(), "Text", "", {{0.5f, 0.5f}, {0, 4}, {480, 70}}, 36,
                                          {40, 40, 70, 255});
                // The entry sits on the field's image and writes into the label inside it, which
                // starts empty; the popup gets the entry so that it can read the name.
                auto& entry = field.GetGameObject().AddComponent<TextEntry>();
                entry.label = &label;
                entry.placeholder = "Your name";
                popup.entry = &entry;
                // The handlers below copy this pointer. They belong to objects under the popup's
                // own root, so they are not meant to outlive it.
                PopupSignInName* target = &popup;
                entry.onSubmit = [target](const std::string&) { target->Submit(); };
                // Centres 140 to each side of the middle and widths of 240 leave 40 between the
                // two buttons, and 310 - 260 = 50 to each edge of the panel. OK and the field's
                // own submit both call Submit, so they follow the same path.
                auto& ok = ui::AddButton(panel, "BtnOk", "button_green", {{0.5f, 0}, {140, 80}, {240, 96}}, "OK", 38);
                ok.onClick.Subscribe(target, "ok",
                                     [target](engine::Object&, const engine::ButtonClick&) { target->Submit(); });
                auto& cancel =
                    ui::AddButton(panel, "BtnCancel", "button_red", {{0.5f, 0}, {-140, 80}, {240, 96}}, "Cancel", 38);
                // Cancel closes the popup without going through Submit, so the typed name is not
                // handed in.
                cancel.onClick.Subscribe(target, "cancel", [target](engine::Object&, const engine::ButtonClick&) {
                    target->OnPopupClose();
                });
            }};
}

}  // namespace

// A new popup of this group needs a builder above and a line here. The shop, puzzle, daily, social
// and result popups are registered by their own classes from FirstLoadGame::Start.
void GamePopups::Register(PopupList& list) {
    list.Register(PopupType::PopupTest, TestPopup());
    list.Register(PopupType::PopupCommonMessage, CommonMessagePopup());
    list.Register(PopupType::PopupNetworkDisconnected, NetworkDisconnectedPopup());
    list.Register(PopupType::PopupSignInName, SignInNamePopup());
}
