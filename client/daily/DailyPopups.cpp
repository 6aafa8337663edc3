/*
 * Builds the five daily popups in code: each popup function returns a named template whose lambda
 * adds the popup component to a root, lays out its panel and gives the component pointers to the
 * parts it will update. Register ties each template to its popup type. Button callbacks hold raw
 * pointers to a component on the same object tree, so a button moved elsewhere must not outlive
 * that component. Places give an anchor as a fraction of the parent, then an offset from it and a
 * size.
 */
#include "client/daily/DailyPopups.h"

#include <cmath>
#include <numbers>
#include <string>

#include "client/daily/PopupDailyBingo.h"
#include "client/daily/PopupDailyMission.h"
#include "client/daily/PopupLobbySpin.h"
#include "client/ui/PopupParts.h"
#include "client/ui/UiBuild.h"
#include "engine/ui/RectMask2D.h"

namespace {

const engine::Color ink{60, 60, 90, 255};
const engine::Color blue{59, 98, 217, 255};

// Adds a labelled button and subscribes a callback that takes no arguments, dropping the sender
// and click data. The callback is copied into the subscription, so a lambda passed here may be a
// temporary, but whatever it points to must live as long as the button can be pressed.
template <class F>
engine::Button& Press(engine::GameObject& parent, std::string name, std::string_view sprite, const ui::Place& place,
                      std::string label, engine::Object* owner, F onClick) {
    auto& button = ui::AddButton(parent, std::move(name), sprite, place, std::move(label), 36);
    button.onClick.Subscribe(owner, "click", [onClick](engine::Object&, const engine::ButtonClick&) { onClick(); });
    return button;
}

// A point `radius` out from the centre, `degrees` clockwise from the top.
engine::Vec2 OnCircle(float degrees, float radius) {
    // Sine gives x and cosine y, the reverse of the usual order, because the angle starts at the
    // top: 0 degrees gives (0, radius) and 90 gives (radius, 0). Negative angles go anticlockwise.
    const float a = degrees * std::numbers::pi_v<float> / 180;
    return {radius * std::sin(a), radius * std::cos(a)};
}

// A wheel of eight 45-degree segments, segment 0 under the pointer at rest and the others
// clockwise, as the wheel picture draws them.
Spin& AddWheel(engine::GameObject& panel, const std::string& name, bool withPrice) {
    constexpr int segments = 8;
    // The radii below are written for a wheel 640 units wide and scaled to this one: 540 / 640 is
    // about 0.84, so 262 becomes about 221 and 175 about 148. Changing size therefore moves points
    // and prizes along with the picture, but not the icon sizes.
    constexpr float size = 540, scale = size / 640;
    auto& root = panel.AddChild(name);
    ui::Put(root, {{0.5f, 0.5f}, {0, 40}, {size, size}});
    auto& spin = root.AddComponent<Spin>();
    auto& board = ui::AddImage(root, "Board", "wheel", {{0.5f, 0.5f}, {0, 0}, {size, size}});
    spin.board = &board.GetGameObject();
    // Divide points and prizes are children of the board, so turning the board carries them along.
    // Their parents have zero size and sit at its centre, which makes the circle offsets below
    // relative to the wheel's middle.
    auto& points = board.GetGameObject().AddChild("DividePoints");
    ui::Put(points, {{0.5f, 0.5f}, {0, 0}, {0, 0}});
    spin.devidePointParent = &points;
    auto& prizes = board.GetGameObject().AddChild("Rewards");
    ui::Put(prizes, {{0.5f, 0.5f}, {0, 0}, {0, 0}});
    spin.rewardItemParent = &prizes;
    for (int k = 0; k < segments; ++k) {
        auto& point = points.AddChild("Point" + std::to_string(k));
        // Points lie on the borders between segments, half a segment before each prize: point 0 is
        // at -22.5 degrees and point 1 at 22.5, with prize 0 between them at 0.
        ui::Put(point, {{0.5f, 0.5f}, OnCircle(-22.5f + 45.0f * k, 262 * scale), {4, 4}});
        auto& slot = prizes.AddChild("Prize" + std::to_string(k));
        ui::Put(slot, {{0.5f, 0.5f}, OnCircle(45.0f * k, 175 * scale), {110, 130}});
        // Each slot is turned by its own angle around the wheel, so its picture is upright when
        // its segment reaches the top: slot 2, on the right at 90 degrees, gets -90.
        slot.GetTransform().SetLocalRotation(-45.0f * k);
        auto& icon = slot.AddComponent<SpinItemIcon>();
        icon.imageItem = &ui::AddImage(slot, "Image", "coin", {{0.5f, 0.5f}, {0, 20}, {78, 78}});
        icon.textCount = &ui::AddText(slot, "Count", "", {{0.5f, 0.5f}, {0, -40}, {120, 40}}, 30, {255, 255, 255, 255});
        icon.textCount->outlineColor = {120, 40, 20, 255};
        icon.textCount->outlineWidth = 2;
    }
    // The hub and pin hang from the root, not the board, so they stay still while the board turns.
    ui::AddImage(root, "Hub", "wheel_hub", {{0.5f, 0.5f}, {0, 0}, {140, 140}});
    ui::AddImage(root, "Pin", "wheel_pin", {{0.5f, 1}, {0, 20}, {70, 98}});
    // Only a wheel built with a price gets its textPrice set here; for the others this function
    // leaves the member as the component made it.
    if (withPrice) {
        ui::AddImage(root, "PriceCoin", "coin", {{0.5f, 0}, {-70, -40}, {50, 50}});
        spin.textPrice = &ui::AddText(root, "Price", "", {{0.5f, 0}, {20, -40}, {140, 50}}, 36, ink);
    }
    return spin;
}

engine::Template LobbySpin() {
    return {
        "PopupLobbySpin", [](engine::GameObject& root) {
            // The three wheels lie at the same spot on the panel, so the popup has to leave just
            // one of them active. Everything that belongs to one wheel, such as its labels and
            // button, is a child of that wheel and appears or disappears with it.
            auto& popup = root.AddComponent<PopupLobbySpin>();
            auto& panel = ui::PopupPanel(root, {680, 1040});
            ui::PopupTitle(panel, "Daily Spin");
            popup.freeSpin = &AddWheel(panel, "FreeSpin", false);
            popup.coinSpin = &AddWheel(panel, "CoinSpin", true);
            popup.adsSpin = &AddWheel(panel, "AdsSpin", false);
            // Each wheel's effects sit on the wheel, so only the offered wheel's can show.
            auto effect = [](Spin& wheel, const char* name, const char* text, engine::Color color) {
                // The labels of one wheel all share this place above it, so two active at once
                // would print over each other; the returned handles let the popup switch them one
                // by one.
                auto& t = ui::AddText(wheel.GetGameObject(), name, text, {{0.5f, 1}, {0, 80}, {600, 50}}, 34, color);
                return engine::Handle<engine::GameObject>(&t.GetGameObject());
            };
            const engine::Color won{230, 90, 40, 255};
            popup.normalSpinLoop = effect(*popup.freeSpin, "NormalLoop", "Your free spin is ready!", blue);
            popup.normalSpinIdle = effect(*popup.freeSpin, "NormalIdle", "Good luck!", blue);
            popup.normalEndEffect = effect(*popup.freeSpin, "NormalEnd", "You won!", won);
            popup.coinStartEffect = effect(*popup.coinSpin, "CoinStart", "Spin again for coins", blue);
            popup.coinEndEffect = effect(*popup.coinSpin, "CoinEnd", "You won!", won);
            // The handle is dropped here, so this label has no state of its own in the popup and
            // shows whenever the ads wheel does.
            effect(*popup.adsSpin, "AdStart", "Watch a video for one more spin", blue);
            // Each wheel carries its own button, so only the offered one shows.
            const ui::Place spinPlace{{0.5f, 0}, {0, -150}, {320, 100}};
            // All three buttons call the same OnPressStartSpin with no argument, so the popup must
            // know for itself which wheel is on offer.
            popup.freeButton = &Press(popup.freeSpin->GetGameObject(), "BtnFreeSpin", "button_green", spinPlace,
                                      "Free Spin", &popup, [p = &popup] { p->OnPressStartSpin(); });
            popup.adsButton = &Press(popup.adsSpin->GetGameObject(), "BtnAdSpin", "button_blue", spinPlace,
                                     "Watch & Spin", &popup, [p = &popup] { p->OnPressStartSpin(); });
            popup.coinButton = &Press(popup.coinSpin->GetGameObject(), "BtnCoinSpin", "button_yellow", spinPlace,
                                      "Spin", &popup, [p = &popup] { p->OnPressStartSpin(); });
            // Built by hand because the popup also receives the button's object as closeButton,
            // and a press goes to OnPopupClose.
            auto& close = ui::AddButton(panel, "BtnClose", "icon_close", {{1, 1}, {-50, -50}, {72, 72}}, "", 10);
            close.onClick.Subscribe(&popup, "close",
                                    [p = &popup](engine::Object&, const engine::ButtonClick&) { p->OnPopupClose(); });
            popup.closeButton = &close.GetGameObject();
        }};
}

// Row 0 is at the top and column 0 at the left, so cell (0, 0) is centred at (-208, 178) in the
// card. Shifting the grid down by 30 puts the top row's upper edge at 227, just under the header,
// whose lower edge is at 235. Object names count from 1, so that cell is numberView_11.
DailyBingoNumberView& AddCell(engine::GameObject& card, int row, int column) {
    constexpr float cell = 104;
    auto& bg = ui::AddImage(card, "numberView_" + std::to_string(row + 1) + std::to_string(column + 1), "card_cell",
                            {{0.5f, 0.5f}, {(column - 2) * cell, (2 - row) * cell - 30}, {cell - 6, cell - 6}});
    auto& view = bg.GetGameObject().AddComponent<DailyBingoNumberView>();
    view.markImage =
        &ui::AddImage(bg.GetGameObject(), "Mark", "markSpr", {{0.5f, 0.5f}, {0, 0}, {cell - 14, cell - 14}});
    view.numberText = &ui::AddText(bg.GetGameObject(), "Number", "", {{0.5f, 0.5f}, {0, 0}, {cell, cell}}, 44, ink);
    view.numberText->font = "Title";
    view._normalColor = ink;
    return view;
}

// The flow is captured by value, so the template keeps its own copy of the callbacks and gives
// each popup it builds another; the caller's struct may go away after registration.
engine::Template DailyBingo(DailyFlow flow) {
    return {
        "PopupDailyBingo", [flow](engine::GameObject& root) {
            auto& popup = root.AddComponent<PopupDailyBingo>();
            popup.flow = flow;
            auto& panel = ui::PopupPanel(root, {700, 1240});
            ui::PopupTitle(panel, "Daily Bingo");
            popup.remainTimeText = &ui::AddText(panel, "RemainTime", "", {{0.5f, 1}, {0, -120}, {400, 44}}, 32, ink);
            auto& info = ui::AddImage(panel, "InfoIcon", "badge", {{1, 1}, {-60, -60}, {60, 60}});
            info.GetGameObject().AddComponent<DailyBingoInfoIcon>();
            ui::AddText(info.GetGameObject(), "I", "?", {{0.5f, 0.5f}, {0, 2}, {60, 60}}, 36);
            // The reward board: the day's first five bingos.
            popup.rewardBoard = &panel.AddComponent<DailyBingoRewardBoard>();
            // The board's Refresh uses all ten pointers without a null check, so this loop has to
            // fill every slot. Both pictures of a slot share one place, from x = -240 to 240 in
            // steps of 120, and Refresh leaves exactly one of the two active.
            for (int k = 0; k < 5; ++k) {
                const ui::Place slot{{0.5f, 1}, {-240 + 120.0f * k, -185}, {100, 90}};
                auto& off = ui::AddImage(panel, "RewardSlot" + std::to_string(k + 1), "itemEmptySpr", slot);
                ui::AddText(off.GetGameObject(), "N", std::to_string(k + 1), {{0.5f, 0.5f}, {0, 0}, {90, 80}}, 34, ink);
                auto& on = ui::AddImage(panel, "RewardDone" + std::to_string(k + 1), "bingoSpr", slot);
                popup.rewardBoard->defaultObjs[k] = &off.GetGameObject();
                popup.rewardBoard->completeObjs[k] = &on.GetGameObject();
            }
            auto& card = ui::AddImage(panel, "Card", "card_frame", {{0.5f, 0.5f}, {0, 70}, {560, 620}});
            ui::AddImage(card.GetGameObject(), "Header", "card_header", {{0.5f, 1}, {0, -40}, {540, 70}});
            const char* letters = "BINGO";
            // The 104 step repeats the cell size in AddCell; change both together or the letters
            // drift away from their columns.
            for (int c = 0; c < 5; ++c)
                ui::AddText(card.GetGameObject(), std::string("Letter") + letters[c], std::string(1, letters[c]),
                            {{0.5f, 1}, {(c - 2) * 104.0f, -40}, {100, 70}}, 48);
            popup.bingoCard = &card.GetGameObject().AddComponent<DailyBingoCardView>();
            // Indexed by row first, like the player data's grids that Refresh reads. All 25
            // entries must be set, since Refresh goes through them without a null check.
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 5; ++c) popup.bingoCard->numberViews[r][c] = &AddCell(card.GetGameObject(), r, c);
            // Has the same place and size as the card but is a sibling of it, so an offset from
            // the centre means the same spot in both.
            auto& effects = panel.AddChild("BingoEffectRoot");
            ui::Put(effects, {{0.5f, 0.5f}, {0, 70}, {560, 620}});
            popup.bingoEffectRoot = &effects;
            // The balls held and the call button.
            ui::AddImage(panel, "BallIcon", "bingoBall", {{0.5f, 0.5f}, {-250, -295}, {70, 70}});
            popup.bingoBallCount =
                &ui::AddText(panel, "BallCount", "0", {{0.5f, 0.5f}, {-170, -295}, {100, 60}}, 44, blue);
            popup.callButton = &Press(panel, "BtnCall", "button_green", {{0.5f, 0.5f}, {50, -295}, {300, 96}},
                                      "Call a Ball", &popup, [p = &popup] { p->OnClickCallBingoBall(); });
            Press(panel, "BtnFriends", "button_blue", {{0.5f, 0.5f}, {270, -295}, {110, 96}}, "Ask", &popup,
                  [p = &popup] { p->OnClickFriend(); });
            // Today's friends ranking.
            auto& frame = ui::AddImage(panel, "RankScroll", "card_frame", {{0.5f, 0}, {0, 200}, {600, 136}});
            popup.rankScroll = &frame.GetGameObject().AddComponent<RankScroll>();
            // Both rows start at the frame's centre with empty texts. Each is four units lower
            // than rowHeight, which leaves a small gap when they are set rowHeight apart.
            for (int i = 0; i < 2; ++i) {
                auto& row = frame.GetGameObject().AddChild("Row" + std::to_string(i));
                ui::Put(row, {{0.5f, 0.5f}, {0, 0}, {580, RankScroll::rowHeight - 4}});
                auto& item = row.AddComponent<RankScrollItem>();
                item.rankText = &ui::AddText(row, "Rank", "", {{0, 0.5f}, {50, 0}, {90, 50}}, 28, blue);
                item.nameText = &ui::AddText(row, "Name", "", {{0.5f, 0.5f}, {-20, 0}, {300, 50}}, 26, ink);
                item.scoreText = &ui::AddText(row, "Score", "", {{1, 0.5f}, {-70, 0}, {130, 50}}, 26, ink);
                popup.rankScroll->rows.push_back(&item);
            }
            // The message lies in the same frame as the rows and overlaps them, so the popup gets
            // its object to show it only in their place.
            auto& none = ui::AddText(frame.GetGameObject(), "NoFriend", "Add friends to race them on today's card!",
                                     {{0.5f, 0.5f}, {0, 0}, {560, 90}}, 28, ink);
            none.font = "Text";
            popup.noFriendObj = &none.GetGameObject();
            ui::PopupCloseButton(panel, popup, "Close");
        }};
}

engine::Template ReceiveBalls() {
    return {"PopupDailyBingoReceiveBalls", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupDailyBingoReceiveBalls>();
                // Of the popups built here, only this one sets the flag; it is set while building,
                // before the popup is handed back to whoever opens it.
                popup.canOverlapPopup = true;
                auto& panel = ui::PopupPanel(root, {560, 460});
                ui::PopupTitle(panel, "Your Balls");
                ui::AddImage(panel, "Ball", "bingoBall", {{0.5f, 0.5f}, {-60, 20}, {100, 100}});
                popup.receiveBallText = &ui::AddText(panel, "Count", "", {{0.5f, 0.5f}, {60, 20}, {140, 80}}, 60, blue);
                ui::PopupCloseButton(panel, popup, "OK");
            }};
}

engine::Template NoBalls() {
    return {"PopupDailyBingoNoBalls", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupDailyBingoNoBalls>();
                auto& panel = ui::PopupPanel(root, {620, 640});
                ui::PopupTitle(panel, "Out of Balls");
                ui::AddImage(panel, "Ball", "bingoBall", {{0.5f, 0.5f}, {0, 120}, {120, 120}});
                auto& desc = ui::AddText(panel, "Desc", "Watch a video for more balls, or ask your friends.",
                                         {{0.5f, 0.5f}, {0, -10}, {540, 90}}, 30, ink);
                desc.font = "Text";
                // The popup keeps a pointer to the ad button, while the friends button is wired
                // and then forgotten, so only the first can be changed from the popup through a
                // member set here.
                popup.adButton = &Press(panel, "BtnAd", "button_blue", {{0.5f, 0}, {-140, 200}, {250, 96}}, "Watch",
                                        &popup, [p = &popup] { p->OnClickAd(); });
                Press(panel, "BtnFriends", "button_yellow", {{0.5f, 0}, {140, 200}, {250, 96}}, "Ask Friends", &popup,
                      [p = &popup] { p->OnClickFriend(); });
                ui::PopupCloseButton(panel, popup, "Close");
            }};
}

engine::Template MissionRow() {
    return {
        "DailyMissionScrollItem", [](engine::GameObject& root) {
            // The root gets its size here because the parts below are anchored to its edges and
            // the background stretches over it. The width of 600 fits the mission list's 620.
            root.GetTransform().SetSizeDelta({600, 160});
            auto& bg = ui::AddImage(root, "Bg", "card_frame", {});
            ui::Stretch(bg.GetGameObject());
            auto& item = root.AddComponent<DailyMissionScrollItem>();
            item.titleText = &ui::AddText(root, "Title", "", {{0, 1}, {200, -34}, {360, 44}}, 30, ink,
                                          engine::TextAnchor::MiddleLeft);
            auto& rewards = root.AddChild("Rewards");
            ui::Put(rewards, {{0, 0.5f}, {200, -12}, {360, 90}});
            item.rewardObj = &rewards;
            // Slots are centred at 45, 135 and 225 from the left edge of the strip, 80 wide with
            // gaps of 10, so three end at 265 of its 360 units. All three icons are built for
            // every row, however many rewards its mission has.
            for (int k = 0; k < 3; ++k) {
                auto& slot = ui::AddImage(rewards, "Reward" + std::to_string(k + 1), "itemEmptySpr",
                                          {{0, 0.5f}, {45 + 90.0f * k, 0}, {80, 80}});
                auto& icon = slot.GetGameObject().AddComponent<RewardItemIcon>();
                icon.imageItem = &ui::AddImage(slot.GetGameObject(), "Image", "coin", {{0.5f, 0.5f}, {0, 6}, {56, 56}});
                icon.textCount =
                    &ui::AddText(slot.GetGameObject(), "Count", "", {{0.5f, 0}, {0, -8}, {90, 30}}, 22, ink);
                item.rewardItemIcons[k] = &icon;
            }
            auto& bar = root.AddChild("Progress");
            ui::Put(bar, {{1, 0.5f}, {-110, -10}, {180, 28}});
            // Back and fill are both stretched over the bar, so the bar's own place and size alone
            // decide where the gauge appears.
            ui::Stretch(ui::AddImage(bar, "Back", "gauge_bar_bg", {}).GetGameObject());
            auto& fill = ui::AddImage(bar, "Fill", "gauge_bar_fill", {});
            ui::Stretch(fill.GetGameObject());
            item.slider = &bar.AddComponent<engine::Slider>();
            item.slider->fillRect = &fill.GetGameObject();
            // The slider serves as a gauge here, so it must not take input from the player.
            item.slider->SetInteractable(false);
            item.processText = &ui::AddText(root, "Process", "", {{1, 0.5f}, {-110, 42}, {180, 40}}, 28, blue);
            // The claim and done buttons share one place, which also covers the progress bar: both
            // are centred 110 from the right edge and 180 wide. The item gets both objects so that
            // it can show the one that fits the mission's state. Clicks go to the row's own item,
            // not to the popup, so each row handles its own mission.
            auto& claim = Press(root, "BtnClaim", "button_green", {{1, 0.5f}, {-110, -22}, {180, 76}}, "Claim", &item,
                                [i = &item] { i->OnClickClaim(); });
            item.claimButtonObj = &claim.GetGameObject();
            auto& done = Press(root, "BtnDone", "button_grey", {{1, 0.5f}, {-110, -22}, {180, 76}}, "Done", &item,
                               [i = &item] { i->OnClickDisable(); });
            item.disableButtonObj = &done.GetGameObject();
            auto& tick = ui::AddImage(root, "Complete", "resultCheck", {{0, 0.5f}, {80, -20}, {70, 70}});
            item.completeObj = &tick.GetGameObject();
        }};
}

engine::Template DailyMission() {
    return {
        "PopupDailyMission", [](engine::GameObject& root) {
            auto& popup = root.AddComponent<PopupDailyMission>();
            auto& panel = ui::PopupPanel(root, {680, 1120});
            ui::PopupTitle(panel, "Daily Missions");
            ui::AddImage(panel, "Clock", "icon_calendar", {{0.5f, 1}, {-120, -130}, {50, 50}});
            popup.remainTimeText = &ui::AddText(panel, "RemainTime", "", {{0.5f, 1}, {30, -130}, {240, 50}}, 34, blue);
            // With rows of 160, a spacing of 12 and 6 of padding, four rows take 682 units of the
            // 800, and the fifth starts at 694 and is cut off, which shows that the list scrolls.
            auto& list = ui::AddScrollList<DailyMissionScroll>(panel, "List", {{0.5f, 0.5f}, {0, -10}, {620, 800}});
            list.contentCornerPos = ScrollContentPos::Up_Center;
            list.spacing_Y = 12;
            list.padding_top = 6;
            // The list needs its row template before the popup fills it, so it is set during
            // building. MissionRow returns a fresh template each time a popup is built.
            list.itemTemplate = MissionRow();
            popup.missionScroll = &list;
            ui::PopupCloseButton(panel, popup, "Close");
        }};
}

}  // namespace

// The functions called here only return templates; their builder lambdas create the objects when
// they are run. Only the bingo popup receives the flow, and later changes to the caller's flow do
// not reach it. A new daily popup needs both a template function and a line here.
void DailyPopups::Register(PopupList& list, const DailyFlow& flow) {
    list.Register(PopupType::PopupLobbySpin, LobbySpin());
    list.Register(PopupType::PopupDailyBingo, DailyBingo(flow));
    list.Register(PopupType::PopupDailyBingoReceiveBalls, ReceiveBalls());
    list.Register(PopupType::PopupDailyBingoNoBalls, NoBalls());
    list.Register(PopupType::PopupDailyMission, DailyMission());
}
