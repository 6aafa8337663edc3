/*
 * Describes how eight popup types are built and registers each with the popup list. A template
 * pairs a name with a function that receives a root object, adds the popup component, lays out a
 * panel and stores pointers to the changeable parts in the component's fields. Those fields are
 * how the popup reaches its layout later, so they have to be wired before its data methods run. In
 * the other direction, buttons call the popup's handlers through a captured pointer. Registering
 * only hands the building functions over.
 */
#include "client/result/ResultPopups.h"

#include <string>

#include "client/result/EntryPopups.h"
#include "client/result/PopupChangeRank.h"
#include "client/result/PopupGameQuit.h"
#include "client/result/ResultParts.h"
#include "client/result/RewardPopups.h"
#include "client/ui/PopupParts.h"
#include "client/ui/UiBuild.h"
#include "engine/ui/Button.h"

namespace {

using ui::AddIcons;
using ui::AddOwnRow;
using ui::AddRankScroll;
using ui::blue;
using ui::ink;

// Wraps the engine's click event so that callers can pass a callable without arguments. The
// callable is copied into the subscription, so whatever it captures has to stay valid for as long
// as the button can be clicked. Callers here capture the popup's pointer and name that same popup
// as the owner.
template <class F>
engine::GameObject& AddButton(engine::GameObject& parent, std::string name, std::string_view sprite, std::string label,
                              const ui::Place& place, engine::Object* owner, F onClick) {
    // The game's one button: pressed look, tap sound, outlined label fitted to the button.
    auto& button = ui::AddButton(parent, std::move(name), sprite, place, std::move(label), 34);
    button.onClick.Subscribe(owner, "click", [onClick](engine::Object&, const engine::ButtonClick&) { onClick(); });
    return button.GetGameObject();
}

// The flow is taken by value and captured by value, so the template does not depend on the
// caller's object. Each popup built from it then receives its own copy.
engine::Template GameStart(MatchFlow flow) {
    return {
        "PopupGameStart", [flow](engine::GameObject& root) {
            auto& popup = root.AddComponent<PopupGameStart>();
            popup.flow = flow;
            auto& panel = ui::PopupPanel(root, {660, 1080});
            ui::PopupTitle(panel, "Play Bingo");
            popup.rankScroll = &AddRankScroll(panel, {{0.5f, 1}, {0, -330}, {600, 400}}, 6);
            popup.rankPercentText = &ui::AddText(panel, "RankPercent", "", {{0.5f, 1}, {0, -560}, {600, 50}}, 32, blue);
            popup.rewardIconList = AddIcons(panel, 4, {-195, -120}, 130);
            popup.remainTimeText = &ui::AddText(panel, "RemainTime", "", {{0.5f, 0.5f}, {0, -230}, {400, 50}}, 32, ink);
            // The x positions come out as -225, -75, 75 and 225, which leaves 10 units between
            // buttons 140 wide. Both p and n are captured by value, because the click comes long
            // after the loop: the third button has to keep passing 3 to OnPressGameStart.
            for (int n = 1; n <= 4; ++n)
                AddButton(panel, "BtnCards" + std::to_string(n), "button_green",
                          std::to_string(n) + (n == 1 ? " card" : " cards"),
                          {{0.5f, 0}, {-225 + 150.0f * (n - 1), 170}, {140, 100}}, &popup,
                          [p = &popup, n] { p->OnPressGameStart(n); });
            ui::PopupCloseButton(panel, popup, "Close");
        }};
}

// Apart from the flow, nothing is stored in the popup: the picture and the text are fixed, and
// both buttons leave the work to its handlers.
engine::Template PowerUp(MatchFlow flow) {
    return {"PopupPowerUp", [flow](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupPowerUp>();
                popup.flow = flow;
                auto& panel = ui::PopupPanel(root, {620, 620});
                ui::PopupTitle(panel, "Power-Ups");
                ui::AddImage(panel, "Art", "powerUpAd", {{0.5f, 0.5f}, {0, 90}, {200, 200}});
                auto& desc = ui::AddText(panel, "Desc", "Watch a video for a free power-up!",
                                         {{0.5f, 0.5f}, {0, -50}, {540, 80}}, 30, ink);
                desc.font = "Text";
                AddButton(panel, "BtnVideo", "button_blue", "Watch", {{0.5f, 0}, {-140, 80}, {240, 96}}, &popup,
                          [p = &popup] { p->OnPressGetPowerUpByReward(); });
                AddButton(panel, "BtnStart", "button_green", "Start", {{0.5f, 0}, {140, 80}, {240, 96}}, &popup,
                          [p = &popup] { p->OnPressStart(); });
            }};
}

// One layout serves two registrations that differ only in the template name. The component is
// PopupGetReward in both cases, which is what lets OpenRewardList cast either popup to that type.
engine::Template GetReward(const char* name) {
    return {name, [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupGetReward>();
                auto& panel = ui::PopupPanel(root, {640, 620});
                // The backdrop is kept as well as the text because RefreshTitle changes its width
                // with the kind of reward; 460 is the width for a plain reward.
                popup.titleBg = &ui::AddImage(panel, "TitleBg", "card_header", {{0.5f, 1}, {0, -60}, {460, 98}});
                popup.titleText = &ui::PopupTitle(panel, "Reward");
                popup.rewardIconList = AddIcons(panel, 4, {-195, 110}, 130);
                auto more = AddIcons(panel, 4, {-195, -60}, 130);
                // Appending the second row makes the index run along the upper row and then the
                // lower one. With six rewards, FillRewardIcons shows 0 to 3 above, 4 and 5 below,
                // and hides 6 and 7. Both rows use the object names Reward1 to Reward4, so reach
                // an icon through this list rather than by name.
                popup.rewardIconList.insert(popup.rewardIconList.end(), more.begin(), more.end());
                ui::PopupCloseButton(panel, popup, "OK");
            }};
}

// SetPopup writes to levelText without a null check, so the field must be wired here. Claim goes
// through OnClickClaim, which ignores presses while isWait is set.
engine::Template LevelUp() {
    return {"PopupLevelUp", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupLevelUp>();
                auto& panel = ui::PopupPanel(root, {640, 640});
                ui::PopupTitle(panel, "Level Up!");
                ui::AddImage(panel, "Star", "star", {{0.5f, 0.5f}, {0, 140}, {180, 180}});
                popup.levelText = &ui::AddText(panel, "Level", "", {{0.5f, 0.5f}, {0, 136}, {160, 80}}, 60, blue);
                popup.rewardIconList = AddIcons(panel, 4, {-195, -40}, 130);
                AddButton(panel, "BtnClaim", "button_green", "Claim", {{0.5f, 0}, {0, 80}, {300, 96}}, &popup,
                          [p = &popup] { p->OnClickClaim(); });
            }};
}

engine::Template ResultAlert() {
    return {"PopupGameResultAlert", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupGameResultAlert>();
                auto& panel = ui::PopupPanel(root, {640, 640});
                ui::PopupTitle(panel, "New Rank Tier!");
                // rank_1 is only the starting picture. SetPopup replaces it by rank when the
                // sprite manager is registered and has rank sprites, and it needs this pointer to
                // do so.
                popup.rankImage = &ui::AddImage(panel, "Rank", "rank_1", {{0.5f, 0.5f}, {0, 130}, {180, 180}});
                popup.rewardIconList = AddIcons(panel, 4, {-195, -40}, 130);
                AddButton(panel, "BtnClaim", "button_green", "Claim", {{0.5f, 0}, {0, 80}, {300, 96}}, &popup,
                          [p = &popup] { p->OnClickClaim(); });
            }};
}

// Builds one small 5 by 5 card and returns pointers to its parts. The struct is returned by value,
// but the objects it points to belong to the panel, so copying it does not copy the card.
ResultBingoImage AddResultCard(engine::GameObject& parent, int slot) {
    ResultBingoImage card;
    // Slots 0 to 3 land at -240, -80, 80 and 240, so frames 150 wide stand 10 apart.
    const float x = -240 + 160.0f * slot;
    auto& frame =
        ui::AddImage(parent, "ResultCard" + std::to_string(slot + 1), "card_frame", {{0.5f, 1}, {x, -250}, {150, 150}});
    card.root = &frame.GetGameObject();
    for (int j = 0; j < 25; ++j) {
        // Cells run left to right and then down. For j = 7 the column is 2 and the row is 1,
        // giving cx = 0 and cy = 28; j = 24 ends at 56, -56. The pitch of 28 leaves one unit
        // between cells 27 wide.
        const float cx = -56 + 28.0f * (j % 5), cy = 56 - 28.0f * (j / 5);
        auto& cell =
            ui::AddImage(*card.root, "Cell" + std::to_string(j), "resultCheck", {{0.5f, 0.5f}, {cx, cy}, {27, 27}});
        // The picture and the number of a cell share the index j and the same place, so a cell can
        // be switched from one to the other without moving anything.
        card.imageObjs[j] = &cell;
        card.numberTexts[j] =
            &ui::AddText(*card.root, "Num" + std::to_string(j), "", {{0.5f, 0.5f}, {cx, cy}, {27, 27}}, 14, ink);
    }
    // The experience text and the badge hang under one object, so both can be shown, hidden or
    // moved together through textBingoRootObj.
    auto& group = card.root->AddChild("ExpRoot");
    ui::Put(group, {{0.5f, 0}, {0, -30}, {150, 50}});
    card.textBingoRootObj = &group;
    card.expText = &ui::AddText(group, "Exp", "", {{0.5f, 0.5f}, {-20, 0}, {100, 44}}, 32, blue);
    card.bingoImageObj = &ui::AddImage(group, "Badge", "resultBinoSprs_1", {{1, 0.5f}, {-20, 0}, {50, 40}});
    return card;
}

// Builds the largest of these panels: cards, earnings, score, rank list, puzzle board, rewards and
// three buttons. The popup fills and animates them through its fields, so a part that is rebuilt
// or renamed here must still end up in the same field.
engine::Template GameQuit(MatchFlow flow) {
    return {"PopupGameQuit", [flow](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupGameQuit>();
                popup.flow = flow;
                // Both flags are turned off and no PopupCloseButton is added, so the panel's own
                // controls are Play Again, Quit and Puzzle.
                popup.useBackBlockClose = false;
                popup.canBackButtonClose = false;
                auto& panel = ui::PopupPanel(root, {690, 1220});
                ui::PopupTitle(panel, "Result");
                // The array index follows the slot from left to right, while the object names
                // count from one: index 0 is ResultCard1.
                for (int i = 0; i < 4; ++i) popup.bingoCountImages[i] = AddResultCard(panel, i);
                ui::AddImage(panel, "CoinIcon", "coin", {{0.5f, 1}, {-200, -390}, {56, 56}});
                popup.addCoinText = &ui::AddText(panel, "AddCoin", "0", {{0.5f, 1}, {-120, -390}, {110, 50}}, 34, ink);
                ui::AddImage(panel, "ItemIcon", "item_Chest", {{0.5f, 1}, {60, -390}, {56, 56}});
                popup.addItemText = &ui::AddText(panel, "AddItem", "0", {{0.5f, 1}, {140, -390}, {110, 50}}, 34, ink);
                // The score sits on a canvas of its own, drawn over or under the popups above.
                auto& scorePanel = panel.AddChild("ScorePanel");
                ui::Put(scorePanel, {{0.5f, 1}, {0, -500}, {600, 130}});
                popup.scorePanelRootObj = &scorePanel;
                popup.lightEffect =
                    &ui::AddImage(scorePanel, "Light", "effect_bingo", {{0.5f, 0.5f}, {0, 0}, {420, 140}})
                         .GetGameObject();
                popup.totalScoreObj =
                    &ui::AddText(scorePanel, "TotalCaption", "TOTAL SCORE", {{0.5f, 1}, {0, -6}, {400, 36}}, 28, blue)
                         .GetGameObject();
                // This caption and the perfect one below occupy the same place, so showing both at
                // once would draw one over the other. Their factors are plain text; they have to
                // be kept in step with the multipliers in ResultTally::Count.
                popup.doubleExpObj = &ui::AddText(scorePanel, "DoubleXp", "DOUBLE XP x2",
                                                  {{0.5f, 0}, {0, 6}, {400, 34}}, 28, {230, 90, 40, 255})
                                          .GetGameObject();
                popup.perfectDaublingObj = &ui::AddText(scorePanel, "Perfect", "PERFECT DAUBS x1.4",
                                                        {{0.5f, 0}, {0, 6}, {400, 34}}, 28, {40, 170, 80, 255})
                                                .GetGameObject();
                auto& scoreHolder = scorePanel.AddChild("ScoreCanvas");
                ui::Put(scoreHolder, {{0.5f, 0.5f}, {0, 0}, {500, 80}});
                // The score text has to be a child of the object carrying this canvas, or the
                // sorting override would not apply to it.
                popup.scoreCanvas = &scoreHolder.AddComponent<engine::Canvas>();
                popup.scoreCanvas->SetOverrideSorting(true);
                popup.scoreText =
                    &ui::AddText(scoreHolder, "Score", "0", {{0.5f, 0.5f}, {0, 0}, {500, 80}}, 64, {240, 120, 20, 255});
                // The rank list with the player's own row over its centre.
                popup.rankScroll = &AddRankScroll(panel, {{0.5f, 0.5f}, {-150, -120}, {360, 330}}, 5);
                // The centre repeats the list's own, -150 and -120, so the two have to be moved
                // together.
                popup.animationScrollItem = &AddOwnRow(panel, {{0.5f, 0.5f}, {-150, -120}, {360, 64}});
                popup.rankPercentText =
                    &ui::AddText(panel, "RankPercent", "", {{0.5f, 0.5f}, {-150, 70}, {360, 44}}, 30, blue);
                // The puzzle board: sixteen pieces lit as they are held.
                popup.puzzleTitleText =
                    &ui::AddText(panel, "PuzzleTitle", "", {{0.5f, 0.5f}, {180, 70}, {260, 44}}, 28, ink);
                // Index i fills the 4 by 4 board row by row from the top left: piece 5 is at x =
                // 160, y = -60, and piece 15 at x = 240, y = -140. The push order keeps the list
                // index equal to the piece's position on the board.
                for (int i = 0; i < 16; ++i)
                    popup.puzzlePieces.push_back(
                        &ui::AddImage(panel, "Piece" + std::to_string(i), "popup_panel",
                                      {{0.5f, 0.5f}, {120 + 40.0f * (i % 4), -20 - 40.0f * (i / 4)}, {38, 38}}));
                popup.puzzleCountText =
                    &ui::AddText(panel, "PuzzleCount", "", {{0.5f, 0.5f}, {180, -200}, {200, 40}}, 28, ink);
                popup.rewardIconList = AddIcons(panel, 4, {-195, -380}, 130);
                popup.remainTimeText = &ui::AddText(panel, "RemainTime", "", {{0.5f, 0}, {0, 200}, {400, 44}}, 28, ink);
                // The three buttons stand at -210, 0 and 210; at 200 wide that leaves 10 between
                // them.
                AddButton(panel, "BtnRestart", "button_green", "Play Again", {{0.5f, 0}, {-210, 80}, {200, 96}}, &popup,
                          [p = &popup] { p->OnClickRestart(); });
                AddButton(panel, "BtnQuit", "button_red", "Quit", {{0.5f, 0}, {0, 80}, {200, 96}}, &popup,
                          [p = &popup] { p->OnClickQuit(); });
                AddButton(panel, "BtnPuzzle", "button_blue", "Puzzle", {{0.5f, 0}, {210, 80}, {200, 96}}, &popup,
                          [p = &popup] { p->OnClickPuzzle(); });
            }};
}

// Its list and own row share one centre, as in the result popup. The list is longer here, with
// eight rows instead of five, and no flow is needed.
engine::Template ChangeRank() {
    return {"PopupChangeRank", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupChangeRank>();
                auto& panel = ui::PopupPanel(root, {640, 760});
                ui::PopupTitle(panel, "Rank Up!");
                popup.rankScroll = &AddRankScroll(panel, {{0.5f, 0.5f}, {0, -40}, {580, 520}}, 8);
                popup.animationScrollItem = &AddOwnRow(panel, {{0.5f, 0.5f}, {0, -40}, {580, 64}});
            }};
}

}  // namespace

// The flow goes to the three popups that start, prepare or end a match. Each template keeps a
// copy, so the reference need not outlive this call. PopupGetReward and PopupGetPowerUp have to
// stay registered with builders of the same component, because OpenRewardList chooses between them
// by the number of rewards.
void ResultPopups::Register(PopupList& list, const MatchFlow& flow) {
    list.Register(PopupType::PopupGameStart, GameStart(flow));
    list.Register(PopupType::PopupPowerUp, PowerUp(flow));
    list.Register(PopupType::PopupGameQuit, GameQuit(flow));
    list.Register(PopupType::PopupGetReward, GetReward("PopupGetReward"));
    list.Register(PopupType::PopupGetPowerUp, GetReward("PopupGetPowerUp"));
    list.Register(PopupType::PopupLevelUp, LevelUp());
    list.Register(PopupType::PopupGameResultAlert, ResultAlert());
    list.Register(PopupType::PopupChangeRank, ChangeRank());
}
