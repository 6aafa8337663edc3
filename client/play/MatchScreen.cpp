/*
 * Builds the match scene in code and wires its parts together. The canvas comes first, then the
 * core scene objects, the counters, the gauge and the rule panel. The display manager and the
 * controller are separate scene objects that receive handles to those parts, so they are made
 * after them. The move button depends on the core scene objects too, because it finds the cards'
 * layout root by its path under the canvas.
 */
#include "client/play/MatchScreen.h"

#include "client/core/rules/models/Tags.h"
#include "client/core/scene/CoreSceneObjects.h"
#include "client/core/scene/views/SpriteSource.h"
#include "client/play/GameController.h"
#include "client/play/GameEffectManager.h"
#include "client/play/IngameUIManager.h"
#include "client/play/ItemGaugeView.h"
#include "client/play/MoveScreenButton.h"
#include "client/play/RoomCounterText.h"
#include "client/play/RuleInfo.h"
#include "client/ui/UiBuild.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// The strip between the ball tube and the cards holds the counters; the one under the cards
// holds the gauge and the buttons.
constexpr float countersY = 256;
// The gauge, the auto toggle, the rule panel and the move button share this height and are kept
// apart by x alone: they span -350 to 10, 12 to 108, 154 to 238 and 270 to 342. Widening one means
// shifting its neighbours.
constexpr float bottomY = -586;
constexpr float rulePanel = 84;

void BuildCounters(GameObject& canvas, GameDataManager& match) {
    GameObject& strip = canvas.AddChild("RoomCounters");
    ui::Put(strip, {{0.5f, 0.5f}, {0, countersY}, {700, 52}});
    struct Counter {
        const char* name;
        const char* caption;
        RoomCounterText::Kind kind;
        float x;
    };
    // The plates are 220 wide and stand 230 apart, which leaves gaps of 10; together they reach
    // from -340 to 340 and fit the strip's 700.
    const Counter counters[] = {{"BingoLeftText", "BINGO LEFT", RoomCounterText::Kind::BingoLeft, -230},
                                {"PlayersText", "PLAYERS", RoomCounterText::Kind::Players, 0},
                                {"CardsText", "CARDS", RoomCounterText::Kind::Cards, 230}};
    for (const auto& c : counters) {
        auto& plate =
            ui::AddImage(strip, std::string(c.name) + "Plate", "button_blue", {{0.5f, 0.5f}, {c.x, 0}, {220, 52}});
        plate.raycastTarget = false;
        plate.type = engine::ImageType::Sliced;
        // Measured from the plate's middle the caption spans -108 to 28 and the value 17 to 107,
        // both inside the plate's -110 to 110.
        ui::AddText(strip, std::string(c.name) + "Caption", c.caption, {{0.5f, 0.5f}, {c.x - 40, 0}, {136, 44}}, 20)
            .wrap = false;
        auto& value = ui::AddText(strip, c.name, "0", {{0.5f, 0.5f}, {c.x + 62, 0}, {90, 48}}, 36);
        // The counter sits on the value's own text object, so each of the three has its own
        // component and differs only by kind.
        auto& counter = value.GetGameObject().AddComponent<RoomCounterText>();
        counter.match = &match;
        counter.kind = c.kind;
    }
}

ItemGaugeView& BuildGauge(GameObject& canvas, GameDataManager& match) {
    GameObject& object = canvas.AddChild("ItemGauge");
    ui::Put(object, {{0.5f, 0.5f}, {-170, bottomY}, {360, 92}});
    object.SetTag(Tarsel::Code::Infrastructure::Tags::ItemGaugeViewControllerTag);
    auto& gauge = object.AddComponent<ItemGaugeView>();
    // Kept as a plain pointer, as in the counters and the controller: the match data must outlive
    // these components.
    gauge.match = &match;
    // The whole gauge is the use button.
    object.AddComponent<engine::Image>().SetColor({0, 0, 0, 1});
    // The image on this same object is the touch surface; the pictures added below refuse raycasts
    // so that they don't catch touches meant for it.
    auto& use = object.AddComponent<engine::Button>();
    use.onClick.Subscribe(&gauge, "use", [&gauge](engine::Object&, const engine::ButtonClick&) { gauge.OnClickUse(); });

    auto& icon = ui::AddImage(object, "ItemIcon", "itemEmptySpr", {{0.5f, 0.5f}, {-130, 0}, {84, 84}});
    icon.raycastTarget = false;
    icon.preserveAspect = true;
    // The large icon has two roles: flying items start from it, and it is the first of the three
    // pictures that RefreshItem changes.
    gauge.itemIcon = engine::Handle<GameObject>(icon.GetGameObject());
    gauge.itemImages[0] = engine::Handle<engine::Image>(icon);
    ui::AddImage(object, "GaugeBack", "gauge_bar_bg", {{0.5f, 0.5f}, {50, 0}, {250, 40}}).raycastTarget = false;
    auto& fill = ui::AddImage(object, "GaugeFill", "gauge_bar_fill", {{0.5f, 0.5f}, {50, 0}, {242, 32}});
    fill.raycastTarget = false;
    // The filled type is what lets the gauge's fill amount cut the bar horizontally. The fill is 8
    // smaller than its back each way, leaving a rim of 4 all round.
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    gauge.gaugeFill = engine::Handle<engine::Image>(fill);
    // Two smaller copies of the loaded item ride on the bar's ends.
    for (int i = 1; i < 3; ++i) {
        // The bar's back spans -75 to 175, so the copies at -60 for i = 1 and 160 for i = 2 sit 15
        // inside its ends.
        auto& small = ui::AddImage(object, "ItemSmall" + std::to_string(i), "itemEmptySpr",
                                   {{0.5f, 0.5f}, {i == 1 ? -60.0f : 160.0f, 0}, {40, 40}});
        small.raycastTarget = false;
        small.preserveAspect = true;
        gauge.itemImages[i] = engine::Handle<engine::Image>(small);
    }
    auto& full = ui::AddImage(object, "FullIndicator", "star", {{0.5f, 0.5f}, {-130, 40}, {44, 44}});
    full.raycastTarget = false;
    // Tick plays the full sound only when it finds this hidden at level 1, and hides it again once
    // the level falls.
    full.GetGameObject().SetActive(false);
    gauge.fullIndicator = engine::Handle<GameObject>(full.GetGameObject());

    GameObject& toggle = canvas.AddChild("AutoToggle");
    ui::Put(toggle, {{0.5f, 0.5f}, {60, bottomY}, {96, 60}});
    // An alpha of 1 out of 255 leaves the image practically invisible while it still gives the
    // button something to be touched on.
    toggle.AddComponent<engine::Image>().SetColor({0, 0, 0, 1});
    // The toggle is not a child of the gauge, yet its handler holds a reference to it, so the
    // gauge must not be destroyed while the toggle can still be touched.
    toggle.AddComponent<engine::Button>().onClick.Subscribe(&gauge, "auto",
                                                            [&gauge](engine::Object&, const engine::ButtonClick&) {
                                                                gauge.OnClickAuto();
                                                            });
    // Both faces are built active in the same place; the gauge's Start shows the one that matches
    // isAuto and hides the other.
    auto& on = ui::AddImage(toggle, "On", "button_green", {{0.5f, 0.5f}, {0, 0}, {96, 56}});
    on.raycastTarget = false;
    ui::AddText(on.GetGameObject(), "Text", "AUTO", {{0.5f, 0.5f}, {0, 0}, {96, 50}}, 24);
    auto& off = ui::AddImage(toggle, "Off", "button_grey", {{0.5f, 0.5f}, {0, 0}, {96, 56}});
    off.raycastTarget = false;
    ui::AddText(off.GetGameObject(), "Text", "AUTO", {{0.5f, 0.5f}, {0, 0}, {96, 50}}, 24, {200, 200, 200, 255});
    gauge.autoOn = engine::Handle<GameObject>(on.GetGameObject());
    gauge.autoOff = engine::Handle<GameObject>(off.GetGameObject());
    return gauge;
}

// A 5 x 5 of small cells lighting each winning pattern in turn.
void BuildRuleInfo(GameObject& canvas) {
    GameObject& object = canvas.AddChild("RuleInfo");
    ui::Put(object, {{0.5f, 0.5f}, {196, bottomY}, {rulePanel, rulePanel}});
    auto& rules = object.AddComponent<RuleInfo>();
    // 84 / 5 gives a pitch of 16.8; cells are drawn 2 smaller, which leaves a thin gap between
    // them.
    const float pitch = rulePanel / 5;
    for (int i = 0; i < 25; ++i) {
        // Cells run row by row from the top left: i = 0 gives (-33.6, 33.6), i = 12 the centre (0,
        // 0) and i = 24 (33.6, -33.6).
        const engine::Vec2 at{(i % 5 - 2) * pitch, (2 - i / 5) * pitch};
        ui::AddImage(object, "Cell" + std::to_string(i), "board_cell_off", {{0.5f, 0.5f}, at, {pitch - 2, pitch - 2}})
            .raycastTarget = false;
        // The lit picture shares the place of the unlit one and starts hidden, so switching this
        // one object lights the cell. Its slot in onImageObjs follows the same row order, which
        // patterns have to use as well.
        auto& on = ui::AddImage(object, "On" + std::to_string(i), "board_cell_green",
                                {{0.5f, 0.5f}, at, {pitch - 2, pitch - 2}});
        on.raycastTarget = false;
        on.GetGameObject().SetActive(false);
        rules.onImageObjs[static_cast<std::size_t>(i)] = engine::Handle<GameObject>(on.GetGameObject());
    }
}

// Shown by the controller for three or four cards; hidden until then.
GameObject& BuildMoveScreenButton(GameObject& canvas) {
    GameObject& object = canvas.AddChild("MoveScreenButton");
    ui::Put(object, {{0.5f, 0.5f}, {306, bottomY}, {72, 72}});
    object.AddComponent<engine::Image>().sprite =
        Tarsel::Code::Infrastructure::Views::SpriteSource::Get("button_yellow");
    auto& button = object.AddComponent<MoveScreenButton>();
    button.button = engine::Handle<engine::Button>(object.AddComponent<engine::Button>());
    // If the path finds nothing the handle stays empty, so renaming either object in it cuts the
    // button off from the cards without an error here.
    if (auto* layouts = canvas.Find("CoreSceneObjects/CardsLayoutManager"))
        button.cardLayoutRoot = engine::Handle<GameObject>(*layouts);
    // Taken from the card layout's own constant, so a changed row pitch reaches the button too.
    button.moveheight = Tarsel::Code::Infrastructure::Core::CoreSceneObjects::cardRowPitch;
    // The arrow points the way the next touch moves the cards: up first.
    auto& arrow = ui::AddImage(object, "Arrow", "icon_back", {{0.5f, 0.5f}, {0, 0}, {44, 44}});
    arrow.raycastTarget = false;
    arrow.GetGameObject().GetTransform().SetLocalRotation(-90);
    object.SetActive(false);
    return object;
}

}  // namespace

void MatchScreen::Build(engine::Scene& scene, GameDataManager& match) {
    GameObject& canvas = ui::AddCanvas(scene, "UICanvas", 0);
    canvas.AddComponent<engine::GraphicRaycaster>();
    // Has to run before BuildMoveScreenButton, whose search for CardsLayoutManager relies on these
    // objects.
    Tarsel::Code::Infrastructure::Core::CoreSceneObjects::Build(canvas, match);
    BuildCounters(canvas, match);
    GameObject& textRoot = canvas.AddChild("TextEffectRoot");
    ui::Put(textRoot, {{0.5f, 0.5f}, {0, -110}, {600, 120}});
    auto& gauge = BuildGauge(canvas, match);
    BuildRuleInfo(canvas);

    GameObject& display = scene.CreateObject("IngameUIManager");
    // From here on plain ui is this manager, while ui:: still names the namespace, since a name
    // before :: never finds a variable.
    auto& ui = display.AddComponent<IngameUIManager>();
    ui.itemGaugeView = engine::Handle<ItemGaugeView>(gauge);
    ui.textEffectRoot = engine::Handle<GameObject>(textRoot);
    ui.moveScreenButton = engine::Handle<GameObject>(BuildMoveScreenButton(canvas));
    display.AddComponent<GameEffectManager>();

    GameObject& object = scene.CreateObject("GameController");
    auto& controller = object.AddComponent<Tarsel::Code::Scripts::GameController>();
    controller.match = &match;
    // The controller gets the same gauge as the display manager, so both reach one and the same
    // item state.
    controller.itemGaugeView = engine::Handle<ItemGaugeView>(gauge);
}
