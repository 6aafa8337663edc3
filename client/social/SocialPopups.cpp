/*
 * Builds the five popup templates and enters them in the popup list under their types. A template
 * is a name and a function that takes an empty root, adds the popup's component, builds the panel
 * and its widgets, and stores pointers to them in the component's fields, so the popup's own code
 * works on parts that are already wired. Clicks and toggle changes are forwarded to the
 * component's methods. The friends and message popups also make a row template and hand it to
 * their scroll list. The helpers before them hold the layout and style that several popups share.
 */
#include "client/social/SocialPopups.h"

#include <string>

#include "client/social/PopupFriends.h"
#include "client/social/PopupMessageList.h"
#include "client/social/PopupMyUserProfile.h"
#include "client/social/PopupRating.h"
#include "client/social/PopupSettings.h"
#include "client/ui/ButtonFeel.h"
#include "client/ui/PopupParts.h"
#include "client/ui/UiBuild.h"
#include "engine/ui/RectMask2D.h"

namespace {

const engine::Color ink{60, 60, 90, 255};
// The row size is set on the root of each friend and message row. Both scroll lists take their
// width from it, rowWidth + 20 = 620, and the rows' inner offsets assume 600, so a change here
// means going over those offsets too.
constexpr float rowWidth = 600, rowHeight = 130;

// Adds a button and sends its click to `onClick`. The wrapper drops the two event arguments, so
// callers can pass a lambda that takes nothing. Callers name as `owner` the same component their
// lambda calls into; keep the two the same, because the lambda holds that component by plain
// pointer.
template <class F>
engine::Button& Press(engine::GameObject& parent, std::string name, std::string_view sprite, const ui::Place& place,
                      std::string label, engine::Object* owner, F onClick, float fontSize = 32) {
    auto& button = ui::AddButton(parent, std::move(name), sprite, place, std::move(label), fontSize);
    button.onClick.Subscribe(owner, "click", [onClick](engine::Object&, const engine::ButtonClick&) { onClick(); });
    return button;
}

// The image takes no touches, so a press on a friend's picture reaches the row's back, which is
// the button there. The returned view already points at its image; callers only need to store it.
ImageProfile& AddPicture(engine::GameObject& parent, const ui::Place& place) {
    auto& image = ui::AddImage(parent, "ProfileImage", "defaultProfileTexture", place);
    image.raycastTarget = false;
    auto& view = image.GetGameObject().AddComponent<ImageProfile>();
    view.rawImage = &image;
    return view;
}

// Gives the root the fixed row size and stretches a pale panel over it. Both row templates call
// this first, before they add the parts that lie on the panel. It returns the panel and not the
// root, so that the friend row can make it pressable; the message row ignores the result.
engine::GameObject& RowBack(engine::GameObject& root) {
    root.GetTransform().SetSizeDelta({rowWidth, rowHeight});
    auto& back = ui::AddImage(root, "Back", "popup_panel", {});
    ui::Stretch(back.GetGameObject());
    back.SetColor({235, 240, 255, 255});
    return back.GetGameObject();
}

// A friend row is one large button, its back, with a smaller action button on top. The four action
// buttons stand for different states between the two players, and nothing here hides any of them,
// so the row component has to pick the one to show.
engine::Template FriendRow() {
    return {"FriendScrollItem", [](engine::GameObject& root) {
                auto& back = RowBack(root);
                auto& row = root.AddComponent<FriendScrollItem>();
                ButtonFeel::Add(back).onClick.Subscribe(&row, "row",
                                                        [r = &row](engine::Object&, const engine::ButtonClick&) {
                                                            r->OnPressFriend();
                                                        });
                row.profileImage = &AddPicture(root, {{0, 0.5f}, {75, 0}, {100, 100}});
                row.textNickName = &ui::AddText(root, "Nickname", "", {{0, 0.5f}, {260, 18}, {240, 50}}, 34, ink,
                                                engine::TextAnchor::MiddleLeft);
                row.textClubName = &ui::AddText(root, "Club", "", {{0, 0.5f}, {260, -28}, {240, 36}}, 24,
                                                {120, 120, 150, 255}, engine::TextAnchor::MiddleLeft);
                // One place serves all four buttons, so they cover each other exactly and
                // switching between them moves nothing. Places give anchor, offset of the centre,
                // and size: in a 600 wide row the button runs from 415 to 585, and the texts end
                // at 260 + 120 = 380, which leaves a gap of 35.
                const ui::Place button{{1, 0.5f}, {-100, 0}, {170, 84}};
                row.askButtonObj = &Press(root, "BtnAsk", "button_green", button, "Ask", &row, [r = &row] {
                                        r->OnClickAsk();
                                    }).GetGameObject();
                row.askedButtonObj = &Press(root, "BtnAsked", "button_grey", button, "Asked", &row, [r = &row] {
                                          r->OnClickAsked();
                                      }).GetGameObject();
                row.addButtonObj = &Press(root, "BtnAdd", "button_blue", button, "Add", &row, [r = &row] {
                                        r->OnClickAdd();
                                    }).GetGameObject();
                row.requestButtonObj = &Press(root, "BtnRequest", "button_grey", button, "Sent", &row, [r = &row] {
                                            r->OnClickRequest();
                                        }).GetGameObject();
            }};
}

// Unlike a friend row, the back is not pressable here; only the buttons react. Accept and Send
// share one place, so a row is meant to show one of them at a time, while Delete has a place of
// its own beside them.
engine::Template MessageRow() {
    return {"MessageScrollItem", [](engine::GameObject& root) {
                RowBack(root);
                auto& row = root.AddComponent<MessageScrollItem>();
                row.profileImage = &AddPicture(root, {{0, 0.5f}, {75, 0}, {100, 100}});
                row.textMessage = &ui::AddText(root, "Message", "", {{0, 0.5f}, {250, 0}, {220, 110}}, 26, ink,
                                               engine::TextAnchor::MiddleLeft);
                row.textMessage->font = "Text";
                // The row is filled almost edge to edge: the message text ends at 360, the action
                // button runs from 365 to 505 and Delete from 512 to 588. Widening one part means
                // moving its neighbours.
                const ui::Place action{{1, 0.5f}, {-165, 0}, {140, 80}};
                row.acceptButtonObj = &Press(
                                           root, "BtnAccept", "button_green", action, "Accept", &row,
                                           [r = &row] { r->OnPressAcceptButton(); }, 28)
                                           .GetGameObject();
                row.sendButtonObj = &Press(
                                         root, "BtnSend", "button_blue", action, "Send", &row,
                                         [r = &row] { r->OnPressSendButton(); }, 28)
                                         .GetGameObject();
                row.deleteButtonObj =
                    &Press(root, "BtnDelete", "button_red", {{1, 0.5f}, {-50, 0}, {76, 76}}, "X", &row, [r = &row] {
                         r->OnPressDeleteButton();
                     }).GetGameObject();
            }};
}

// Sets up what the two lists have in common; the type parameter lets each caller get its own list
// class back without a cast. Six rows need 6 + 6 * 130 + 5 * 12 + 6 = 852 units, so they fit into
// the message list's height of 860, while the friends list with 780 already has to scroll.
template <class List>
List& AddList(engine::GameObject& panel, const ui::Place& place, engine::Template row) {
    auto& list = ui::AddScrollList<List>(panel, "Scroll", place);
    list.scrollType = ScrollType::Vertical;
    list.contentCornerPos = ScrollContentPos::Up_Center;
    list.spacing_Y = 12;
    list.padding_top = 6;
    list.padding_bottom = 6;
    list.itemTemplate = std::move(row);
    return list;
}

// The toggle sits on the grey back and uses the blue image as its graphic, the part that shows the
// on state. That image takes no touches, so they reach the back in either state. The label is a
// child of the back and is added after the blue image, so it belongs to both states. Pass `text`
// to keep a pointer to the label when the caption has to change later; otherwise leave it null.
engine::Toggle& Tab(engine::GameObject& panel, std::string name, std::string label, float x,
                    engine::Text** text = nullptr) {
    auto& back = ui::AddImage(panel, std::move(name), "button_grey", {{0.5f, 1}, {x, -150}, {290, 90}});
    auto& on = ui::AddImage(back.GetGameObject(), "On", "button_blue", {});
    ui::Stretch(on.GetGameObject());
    on.raycastTarget = false;
    auto& t = ui::AddText(back.GetGameObject(), "Text", std::move(label), {{0.5f, 0.5f}, {0, 4}, {270, 70}}, 34);
    t.outlineColor = {40, 60, 140, 255};
    t.outlineWidth = 3;
    if (text) *text = &t;
    auto& toggle = back.GetGameObject().AddComponent<engine::Toggle>();
    toggle.graphic = &on;
    return toggle;
}

// Both tabs report every change, on as well as off, and the handlers receive the new state in
// `isOn`. Nothing here ties the two toggles together, so keeping just one of them on is left to
// the popup.
engine::Template Friends() {
    return {"PopupFriends", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupFriends>();
                auto& panel = ui::PopupPanel(root, {680, 1160});
                ui::PopupTitle(panel, "Friends");
                popup.friendsToggle = &Tab(panel, "TabFriends", "Friends", -150, &popup.friendsText);
                popup.recommendedToggle = &Tab(panel, "TabRecommended", "Recommended", 150);
                popup.friendsToggle->onValueChanged.Subscribe(&popup, "friends",
                                                              [p = &popup](engine::Object&,
                                                                           const engine::ToggleChanged& c) {
                                                                  p->ChangeTapToFriends(c.isOn);
                                                              });
                popup.recommendedToggle->onValueChanged.Subscribe(&popup, "recommended",
                                                                  [p = &popup](engine::Object&,
                                                                               const engine::ToggleChanged& c) {
                                                                      p->ChangeTapToRecommended(c.isOn);
                                                                  });
                // Measured from the panel's bottom, the list runs from 500 - 390 = 110 to 890. The
                // tabs start at 1160 - 150 - 45 = 965, so 75 units stay free between them.
                popup.friendScroll =
                    &AddList<FriendScroll>(panel, {{0.5f, 0}, {0, 500}, {rowWidth + 20, 780}}, FriendRow());
                // AddList does not know the popup, so each caller has to set the owner itself.
                popup.friendScroll->owner = &popup;
                popup.noListText = &ui::AddText(panel, "NoList", "", {{0.5f, 0.5f}, {0, 0}, {600, 60}}, 32, ink);
                ui::PopupCloseButton(panel, popup, "Close");
            }};
}

// The same frame as the friends popup but without tabs, so the list can be taller: centred at 540
// with a height of 860 it keeps the same lower edge, 110, and reaches up to 970.
engine::Template MessageList() {
    return {"PopupMessageList", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupMessageList>();
                auto& panel = ui::PopupPanel(root, {680, 1160});
                ui::PopupTitle(panel, "Messages");
                popup.messageScroll =
                    &AddList<MessageScroll>(panel, {{0.5f, 0}, {0, 540}, {rowWidth + 20, 860}}, MessageRow());
                popup.messageScroll->owner = &popup;
                // The text is fixed, so the popup keeps the object, to show or hide it. The
                // friends popup keeps the text itself instead, since its wording starts empty and
                // is filled in later.
                popup.noMessageObj =
                    &ui::AddText(panel, "NoMessage", "No messages yet.", {{0.5f, 0.5f}, {0, 0}, {600, 60}}, 32, ink)
                         .GetGameObject();
                ui::PopupCloseButton(panel, popup, "Close");
            }};
}

// Adds one line of the profile: a caption on the left and an empty value on the right. Only the
// value is returned, because the caption never needs changing. `y` counts from the panel's top
// edge, so lower lines have more negative values.
engine::Text& Stat(engine::GameObject& panel, const std::string& name, const std::string& label, float y) {
    ui::AddText(panel, name + "Label", label, {{0.5f, 1}, {-120, y}, {300, 46}}, 30, ink,
                engine::TextAnchor::MiddleLeft);
    return ui::AddText(panel, name, "", {{0.5f, 1}, {170, y}, {200, 46}}, 32, ink, engine::TextAnchor::MiddleRight);
}

engine::Template Profile() {
    return {"PopupMyUserProfile", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupMyUserProfile>();
                auto& panel = ui::PopupPanel(root, {660, 1040});
                // The popup gets the image that the panel already carries, so changing it changes
                // the panel's own background.
                popup.imageBg = panel.GetComponent<engine::Image>();
                ui::PopupTitle(panel, "Profile");
                // The page covers the whole panel, so offsets under it can be read as offsets in
                // the panel. Title and close button are added to the panel itself and stay in
                // place if the page is hidden.
                auto& page = panel.AddChild("MyProfilePanel");
                ui::Stretch(page);
                popup.myProfilePanel = &page;
                popup.imageProfile = &AddPicture(page, {{0.5f, 1}, {-170, -250}, {170, 170}});
                popup.imageRank = &ui::AddImage(page, "Rank", "rank_1", {{0.5f, 1}, {-60, -300}, {70, 70}});
                popup.textNickname = &ui::AddText(page, "Nickname", "", {{0.5f, 1}, {120, -215}, {300, 56}}, 40, ink,
                                                  engine::TextAnchor::MiddleLeft);
                popup.textLevel = &ui::AddText(page, "Level", "", {{0.5f, 1}, {120, -275}, {300, 46}}, 32,
                                               {59, 98, 217, 255}, engine::TextAnchor::MiddleLeft);
                auto& bar = page.AddChild("SliderExp");
                ui::Put(bar, {{0.5f, 1}, {0, -390}, {560, 36}});
                // The lines are 60 apart and each is 46 high. The last one ends at -733 and the
                // button below starts at -(1040 - 200 - 45) = -795, so one more line at -770 would
                // just fit, ending at -793; beyond that the panel has to grow.
                popup.textFirstLogin = &Stat(page, "FirstLogin", "Playing since", -470);
                popup.textBingoCount = &Stat(page, "Bingos", "Bingos", -530);
                popup.textGameCount = &Stat(page, "Games", "Games played", -590);
                popup.textPlayCardCount = &Stat(page, "Cards", "Cards played", -650);
                popup.textSuccessMissionCount = &Stat(page, "Missions", "Missions done", -710);
                popup.plusButtonObj = &Press(page, "BtnPlus", "button_blue", {{0.5f, 0}, {0, 200}, {320, 90}},
                                             "Add Friend", &popup, [p = &popup] { p->OnClickPlus(); })
                                           .GetGameObject();
                ui::PopupCloseButton(panel, popup, "Close");
            }};
}

// Built like a tab, with two differences: the caption stands beside the switch as a separate text,
// and the word ON is a child of the green image and not of the back. Only the on state has a word
// of its own.
engine::Toggle& Switch(engine::GameObject& panel, const std::string& name, const std::string& label, float y) {
    ui::AddText(panel, name + "Label", label, {{0.5f, 1}, {-100, y}, {300, 56}}, 34, ink,
                engine::TextAnchor::MiddleLeft);
    auto& back = ui::AddImage(panel, name, "button_grey", {{0.5f, 1}, {190, y}, {150, 70}});
    auto& on = ui::AddImage(back.GetGameObject(), "On", "button_green", {});
    ui::Stretch(on.GetGameObject());
    on.raycastTarget = false;
    ui::AddText(on.GetGameObject(), "Text", "ON", {{0.5f, 0.5f}, {0, 3}, {140, 60}}, 32);
    auto& toggle = back.GetGameObject().AddComponent<engine::Toggle>();
    toggle.graphic = &on;
    return toggle;
}

// `reloadLobby` is captured by value because the template is kept and run long after this call has
// returned.
engine::Template Settings(std::function<void()> reloadLobby) {
    return {"PopupSettings", [reloadLobby](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupSettings>();
                // Copied and not moved, since the template can be built more than once and each
                // popup needs a callback that still works.
                popup.reloadLobby = reloadLobby;
                auto& panel = ui::PopupPanel(root, {660, 1120});
                ui::PopupTitle(panel, "Settings");
                popup.toggleSFX = &Switch(panel, "ToggleSFX", "Sound effects", -170);
                popup.toggleVoice = &Switch(panel, "ToggleVoice", "Ball calls", -250);
                popup.toggleMusic = &Switch(panel, "ToggleMusic", "Music", -330);
                popup.toggleSFX->onValueChanged.Subscribe(&popup, "sfx",
                                                          [p = &popup](engine::Object&,
                                                                       const engine::ToggleChanged& c) {
                                                              p->ChangeSFXOnOff(c.isOn);
                                                          });
                popup.toggleVoice->onValueChanged.Subscribe(&popup, "voice",
                                                            [p = &popup](engine::Object&,
                                                                         const engine::ToggleChanged& c) {
                                                                p->ChangeVoiceOnOff(c.isOn);
                                                            });
                popup.toggleMusic->onValueChanged.Subscribe(&popup, "music",
                                                            [p = &popup](engine::Object&,
                                                                         const engine::ToggleChanged& c) {
                                                                p->ChangeMusicOnOff(c.isOn);
                                                            });
                // Adds a caption and an empty value, and returns the value's text for the popup to
                // fill. Capturing by reference works because the lambda is used only while this
                // popup is being built. The click and toggle lambdas live on after that, so they
                // hold the popup's pointer by value.
                auto detail = [&](const std::string& name, const std::string& label, float y) {
                    ui::AddText(panel, name + "Label", label, {{0.5f, 1}, {-200, y}, {200, 40}}, 26, ink,
                                engine::TextAnchor::MiddleLeft);
                    auto& t = ui::AddText(panel, name, "", {{0.5f, 1}, {90, y}, {380, 40}}, 24, {100, 100, 130, 255},
                                          engine::TextAnchor::MiddleLeft);
                    t.font = "Text";
                    return &t;
                };
                popup.textNickname = detail("Nickname", "Name", -420);
                popup.textUID = detail("UID", "Player id", -465);
                popup.textDeviceID = detail("DeviceID", "Device", -510);
                popup.textVersion = detail("Version", "Version", -555);
                popup.FBLoginButton = &Press(panel, "BtnSocial", "button_blue", {{0.5f, 1}, {0, -660}, {440, 90}},
                                             "Sign in with a Name", &popup, [p = &popup] { p->FacebookLogin(); })
                                           .GetGameObject();
                Press(panel, "BtnMail", "button_yellow", {{0.5f, 1}, {-160, -780}, {280, 84}}, "Support", &popup,
                      [p = &popup] { p->SendMail(); });
                Press(panel, "BtnReview", "button_green", {{0.5f, 1}, {160, -780}, {280, 84}}, "Rate Us", &popup,
                      [p = &popup] { p->GoToReview(); });
                Press(panel, "BtnMoreGames", "button_yellow", {{0.5f, 1}, {0, -885}, {400, 84}}, "More Games", &popup,
                      [p = &popup] { p->GoToOtherGame(); });
                ui::PopupCloseButton(panel, popup, "Close");
            }};
}

// The only popup here that keeps no widget pointers: its texts are fixed and its component just
// gets the click. The close button is labelled "Later", so closing reads as putting the rating
// off.
engine::Template Rating() {
    return {"PopupRating", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupRating>();
                auto& panel = ui::PopupPanel(root, {620, 600});
                ui::PopupTitle(panel, "Enjoying Bingo?");
                auto& desc = ui::AddText(panel, "Desc", "If you like the game, a rating in the store helps us a lot!",
                                         {{0.5f, 0.5f}, {0, 60}, {540, 160}}, 32, ink);
                desc.font = "Text";
                Press(
                    panel, "BtnRate", "button_green", {{0.5f, 0}, {0, 230}, {320, 96}}, "Rate Now", &popup,
                    [p = &popup] { p->OnClick(); }, 38);
                ui::PopupCloseButton(panel, popup, "Later");
            }};
}

}  // namespace

// The calls below create templates, not popups; the widgets come into being when a template's
// function runs. Only the settings popup uses `reloadLobby`, so it can be moved there. A new popup
// needs its template function above and a line here with its type.
void SocialPopups::Register(PopupList& list, std::function<void()> reloadLobby) {
    list.Register(PopupType::PopupFriends, Friends());
    list.Register(PopupType::PopupMessageList, MessageList());
    list.Register(PopupType::PopupMyUserProfile, Profile());
    list.Register(PopupType::PopupSettings, Settings(std::move(reloadLobby)));
    list.Register(PopupType::PopupRating, Rating());
}
