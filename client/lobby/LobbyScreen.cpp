/*
 * Creates the lobby's object tree in code and wires it to a LobbyManager placed on its own object
 * under the same canvas. Build runs the section builders in turn; each gets the canvas and the
 * controller, adds its objects and subscribes clicks that call the controller's handlers. The
 * banner, carousel and feature row also store parts in the controller for later refreshes. A new
 * section has to be built before the controller's object is activated at the end.
 */
#include "client/lobby/LobbyScreen.h"

#include <string>

#include "client/data/PlayerDataManager.h"
#include "client/lobby/DailyCountdown.h"
#include "client/lobby/ItemInventory.h"
#include "client/lobby/LobbyCounters.h"
#include "client/lobby/LobbyManager.h"
#include "client/lobby/PuzzleList.h"
#include "client/lobby/SliderExp.h"
#include "client/ui/NotiBadge.h"
#include "client/ui/UiBuild.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"

namespace {

constexpr engine::Color ink{42, 26, 122, 255};  // the outline of light text on the lobby's backdrop

// White text with a dark outline. It takes no raycasts, so a tap on the words goes to the button
// underneath. The returned reference lets callers change the font or outline, or add a component
// to the text's own object.
engine::Text& Label(engine::GameObject& parent, std::string name, std::string text, const ui::Place& place, float size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto& label = ui::AddText(parent, std::move(name), std::move(text), place, size, {255, 255, 255, 255}, alignment);
    label.outlineColor = ink;
    label.outlineWidth = 3;
    label.raycastTarget = false;
    return label;
}

// A round count badge in a corner of `parent`.
NotiBadge& Badge(engine::GameObject& parent, engine::Vec2 at) {
    auto& image = ui::AddImage(parent, "NotiBadge", "badge", {{1, 1}, at, {44, 44}});
    image.raycastTarget = false;
    // The text starts empty and is a child of the badge image; the NotiBadge goes one level up, on
    // the image's object.
    auto& text = ui::AddText(image.GetGameObject(), "Text", "", {{0.5f, 0.5f}, {0, 1}, {44, 40}}, 24);
    text.font = "TextBold";
    text.raycastTarget = false;
    return image.GetGameObject().AddComponent<NotiBadge>();
}

// A "!" notice in a corner of `parent`.
engine::GameObject& Notice(engine::GameObject& parent, engine::Vec2 at) {
    auto& image = ui::AddImage(parent, "Notice", "badge", {{1, 1}, at, {40, 40}});
    image.raycastTarget = false;
    auto& text = ui::AddText(image.GetGameObject(), "Text", "!", {{0.5f, 0.5f}, {0, 1}, {40, 36}}, 26);
    text.font = "TextBold";
    text.raycastTarget = false;
    return image.GetGameObject();
}

// Ties a button's click to a controller call, dropping the event's arguments so that actions take
// none. The lobby and the button's object name are passed with the subscription. The action is
// copied into the handler, but the actions here hold the lobby by reference, so the controller
// must live as long as the buttons can be clicked.
template <class F>
void OnClick(engine::Button& button, LobbyManager& lobby, F action) {
    button.onClick.Subscribe(&lobby, button.GetGameObject().Name(),
                             [action](engine::Object&, const engine::ButtonClick&) { action(); });
}

// An icon button of the bottom row with its caption.
engine::Button& FeatureButton(engine::GameObject& bar, std::string name, std::string_view icon, float x,
                              const std::string& caption) {
    // The button is raised by 22 to leave room for its caption inside the 140 high bar. Measured
    // from the bar's centre, the button spans -20 to 64, and the caption, centred 24 below the
    // button's lower edge, spans -59 to -29, above the bar's bottom at -70.
    auto& button = ui::AddButton(bar, std::move(name), icon, {{0.5f, 0.5f}, {x, 22}, {84, 84}}, "", 20);
    Label(button.GetGameObject(), "Caption", caption, {{0.5f, 0}, {0, -24}, {104, 30}}, 20);
    return button;
}

// The level, coin and power-up texts are made empty, each with a component of its own on the same
// object, while the nickname is read once, as the bar is built.
void BuildPlayerBar(engine::GameObject& canvas, LobbyManager& lobby) {
    auto& bar = canvas.AddChild("PlayerBar");
    ui::Put(bar, {{0.5f, 1}, {0, -100}, {700, 180}});
    auto& profile =
        ui::AddButton(bar, "BtnProfile", "defaultProfileTexture", {{0, 0.5f}, {70, 12}, {116, 116}}, "", 20);
    OnClick(profile, lobby, [&lobby] { lobby.OpenPopupUserProfile(); });
    Label(profile.GetGameObject(), "TextLevel", "", {{0.5f, 0}, {0, -14}, {120, 34}}, 26)
        .GetGameObject()
        .AddComponent<TextLevel>();

    // The player's name over the experience bar.
    auto& name = Label(bar, "TextName", PlayerDataManager::Instance().userData.nickname,
                       {{0, 0.5f}, {310, 52}, {290, 40}}, 30, engine::TextAnchor::MiddleLeft);
    name.font = "Title";
    auto& track = ui::AddImage(bar, "SliderExp", "gauge_bar_bg", {{0, 0.5f}, {316, 8}, {300, 34}});
    auto& fill = ui::AddImage(track.GetGameObject(), "Fill", "gauge_bar_fill", {});
    ui::Stretch(fill.GetGameObject());
    fill.raycastTarget = false;
    // Slider and SliderExp share the track's object; the slider works on the Fill child through
    // fillRect, and SliderExp gets the text laid over it.
    auto& slider = track.GetGameObject().AddComponent<engine::Slider>();
    slider.fillRect = &fill.GetGameObject();
    auto& exp = track.GetGameObject().AddComponent<SliderExp>();
    exp.textExp = &Label(track.GetGameObject(), "TextExp", "", {{0.5f, 0.5f}, {0, 1}, {290, 30}}, 22);

    // Coins and power-ups, each with a plus that opens the shop on its tab.
    auto counter = [&](std::string name, std::string_view icon, float x) -> engine::GameObject& {
        // The two counters are 240 apart and 200 wide, which leaves 40 between them for the
        // overhanging icon and plus.
        auto& back = ui::AddImage(bar, std::move(name), "gauge_bar_bg", {{0, 0.5f}, {x, -52}, {200, 50}});
        ui::AddImage(back.GetGameObject(), "Icon", icon, {{0, 0.5f}, {8, 0}, {60, 60}}).raycastTarget = false;
        return back.GetGameObject();
    };
    auto& coins = counter("Coins", "coin", 290);
    Label(coins, "Text", "", {{0.5f, 0.5f}, {6, 2}, {110, 40}}, 28).GetGameObject().AddComponent<TextCoin>();
    auto& coinPlus = ui::AddButton(coins, "BtnPlus", "icon_plus", {{1, 0.5f}, {-4, 0}, {48, 48}}, "", 20);
    OnClick(coinPlus, lobby, [&lobby] { lobby.OpenPopupIAPShop(true); });
    auto& powerUps = counter("PowerUps", "powerUpStep_1", 530);
    Label(powerUps, "Text", "", {{0.5f, 0.5f}, {6, 2}, {110, 40}}, 28).GetGameObject().AddComponent<TextPowerUpCount>();
    auto& powerPlus = ui::AddButton(powerUps, "BtnPlus", "icon_plus", {{1, 0.5f}, {-4, 0}, {48, 48}}, "", 20);
    OnClick(powerPlus, lobby, [&lobby] { lobby.OpenPopupIAPShop(false); });

    auto& settings = ui::AddButton(bar, "BtnSettings", "icon_settings", {{1, 0.5f}, {-40, 52}, {64, 64}}, "", 20);
    OnClick(settings, lobby, [&lobby] { lobby.OpenPopupSettings(); });
}

// Besides opening the starter pack, the banner gives the controller its image, title and icons.
// The title is empty here, so its words have to come from a later refresh.
void BuildPackageBanner(engine::GameObject& canvas, LobbyManager& lobby) {
    auto& banner = ui::AddButton(canvas, "PackageBanner", "packageBanner2", {{0.5f, 1}, {0, -250}, {640, 100}}, "", 20);
    OnClick(banner, lobby, [&lobby] { lobby.OpenPopupStarterPack(); });
    lobby.packageBgImage = banner.GetComponent<engine::Image>();
    auto& title = Label(banner.GetGameObject(), "Title", "", {{0.5f, 0.5f}, {40, 2}, {420, 60}}, 40);
    title.font = "Title";
    lobby.packageNameText = &title;
    for (int i = 0; i < 3; ++i) {
        // Names count from 1 and slots from 0, so Icon1 with packageSprite_1 goes into slot 0. All
        // three icons share one position and lie on top of each other.
        auto& icon = ui::AddImage(banner.GetGameObject(), "Icon" + std::to_string(i + 1),
                                  "packageSprite_" + std::to_string(i + 1), {{0, 0.5f}, {70, 0}, {90, 90}});
        icon.raycastTarget = false;
        lobby.packageIcons[static_cast<std::size_t>(i)] = &icon.GetGameObject();
    }
}

// The carousel of puzzles with its arrows and the play marker over the centred card.
void BuildCarousel(engine::GameObject& canvas, LobbyManager& lobby) {
    auto& area = canvas.AddChild("PuzzleList");
    ui::Put(area, {{0.5f, 0}, {0, 720}, {720, 420}});
    auto& list = ui::AddScrollList<PuzzleListScroll>(area, "View", {{0.5f, 0.5f}, {0, 0}, {720, 420}});
    // Called by OnTapItem after it has stored the tapped puzzle, so the match popup opens with
    // that choice already made.
    list.openMatch = [&lobby] { lobby.OpenPopupGameStart(); };
    auto& left = ui::AddButton(area, "BtnPrev", "icon_back", {{0, 0.5f}, {50, 0}, {70, 70}}, "", 20);
    left.onClick.Subscribe(&list, "prev", [&list](engine::Object&, const engine::ButtonClick&) { list.OnClickPrev(); });
    auto& right = ui::AddButton(area, "BtnNext", "icon_back", {{1, 0.5f}, {-50, 0}, {70, 70}}, "", 20);
    // Mirrors the back arrow so that the same picture points right.
    right.GetTransform().SetLocalScale({-1, 1});
    right.onClick.Subscribe(&list, "next",
                            [&list](engine::Object&, const engine::ButtonClick&) { list.OnClickNext(); });
    list.leftButton = &left.GetGameObject();
    list.rightButton = &right.GetGameObject();
    // The marker belongs to the area, not to a card, so it stays put while cards scroll; the
    // list's Update shows and hides it. With raycasts off, a tap on it reaches the card below.
    auto& marker = ui::AddImage(area, "ImagePlay", "button_yellow", {{0.5f, 0}, {0, -26}, {220, 56}});
    marker.raycastTarget = false;
    auto& tap = Label(marker.GetGameObject(), "Text", "TAP TO PLAY", {{0.5f, 0.5f}, {0, 3}, {200, 50}}, 28);
    tap.outlineColor = {176, 98, 0, 255};
    list.imagePlay = &marker.GetGameObject();
    // Holds the list by reference, so it may be called only while the carousel exists.
    lobby.refreshPuzzles = [&list] { list.RefreshAllItem(); };
}

// Seven buttons at a step of 100, from -300 to 300; at 84 wide they leave gaps of 16. Another
// button would need a smaller step or a wider bar.
void BuildFeatureRow(engine::GameObject& canvas, LobbyManager& lobby) {
    auto& bar = canvas.AddChild("FeatureBar");
    ui::Put(bar, {{0.5f, 0}, {0, 80}, {720, 140}});
    auto daily = [](engine::Button& button) {
        // Finds the caption by the name FeatureButton gives it; renaming that child would leave a
        // null pointer here.
        auto* caption = button.GetGameObject().Find("Caption");
        caption->AddComponent<DailyCountdown>();
    };
    auto& spin = FeatureButton(bar, "BtnSpin", "wheel", -300, "");
    daily(spin);
    OnClick(spin, lobby, [&lobby] { lobby.OpenPopupLobbySpin(); });
    lobby.spinNotice = &Notice(spin.GetGameObject(), {4, 4});
    auto& dailyBingo = FeatureButton(bar, "BtnDailyBingo", "icon_calendar", -200, "");
    daily(dailyBingo);
    OnClick(dailyBingo, lobby, [&lobby] { lobby.OpenPopupDailyBingo(); });
    auto& missions = FeatureButton(bar, "BtnMissions", "icon_mission", -100, "");
    daily(missions);
    OnClick(missions, lobby, [&lobby] { lobby.OpenPopupDailyMission(); });
    lobby.dailyMissionNotiBadge = &Badge(missions.GetGameObject(), {4, 4});
    auto& puzzles = FeatureButton(bar, "BtnPuzzles", "item_Puzzle", 0, "Puzzles");
    OnClick(puzzles, lobby, [&lobby] { lobby.OpenPopupPuzzleCollection(); });
    lobby.collectNotice = &Notice(puzzles.GetGameObject(), {4, 4});
    auto& friends = FeatureButton(bar, "BtnFriends", "icon_friends", 100, "Friends");
    OnClick(friends, lobby, [&lobby] { lobby.OpenPopupFriend(); });
    auto& mail = FeatureButton(bar, "BtnMessages", "icon_mail", 200, "Mail");
    OnClick(mail, lobby, [&lobby] { lobby.OpenPopupMessage(); });
    lobby.messageNotiBadge = &Badge(mail.GetGameObject(), {4, 4});
    auto& shop = FeatureButton(bar, "BtnShop", "icon_shop", 300, "Shop");
    OnClick(shop, lobby, [&lobby] { lobby.OpenPopupIAPShop(true); });
}

}  // namespace

void LobbyScreen::Build(engine::Scene& scene) {
    auto& canvas = ui::AddCanvas(scene, "UICanvas", 0);
    canvas.AddComponent<engine::GraphicRaycaster>();
    auto& background = ui::AddImage(canvas, "Background", "bg_lobby", {});
    ui::Stretch(background.GetGameObject());
    // Held inactive while its parts are made: it refreshes them when it is first enabled.
    auto& holder = canvas.AddChild("LobbyManager");
    holder.SetActive(false);
    auto& lobby = holder.AddComponent<LobbyManager>();
    BuildPlayerBar(canvas, lobby);
    BuildPackageBanner(canvas, lobby);
    BuildCarousel(canvas, lobby);
    // This click does not pass through OnTapItem, where the carousel sets currentPuzzleNo.
    // Measured from the bottom, the button spans 310 to 434, between the inventory (217 to 307)
    // and the carousel (from 510), whose play marker hangs down to 456. Moving one of them means
    // checking the others.
    auto& play = ui::AddButton(canvas, "BtnPlay", "button_green", {{0.5f, 0}, {0, 372}, {440, 124}}, "PLAY", 60);
    OnClick(play, lobby, [&lobby] { lobby.OpenPopupGameStart(); });
    auto& inventory = canvas.AddChild("ItemInventory");
    ui::Put(inventory, {{0.5f, 0}, {0, 262}, {700, 90}});
    inventory.AddComponent<ItemInventory>();
    BuildFeatureRow(canvas, lobby);
    // By now the controller's handles and refreshPuzzles are filled, so its first refresh finds
    // every part it was given.
    holder.SetActive(true);
}
