// The match display's effects, pattern panel and screen-move button on the engine's virtual
// clock (50 frames a second), with the game's services and the real effect templates.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "client/app/GameScenes.h"
#include "client/core/scene/views/EffectsService.h"
#include "client/play/GameEffectManager.h"
#include "client/play/MoveScreenButton.h"
#include "client/play/RuleInfo.h"
#include "client/play/effects/TextEffects.h"
#include "client/ui/ObjectGenerator.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/sdl/NullAudio.h"

namespace {

using engine::GameObject;
using Tarsel::Code::Infrastructure::Views::EffectsService;

constexpr float frame = 0.02f;

// Rounds to the nearest frame, so a quotient that floating point leaves just under a whole number
// does not lose a frame. A half goes up: 0.25 s is 12.5 frames and counts as 13.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds / frame)); }

class MatchDisplay : public testing::Test {
protected:
    // Builds one 112 x 112 cell, with the marking layer the mark tests use, beside the game's
    // services and the effect manager. The paths looked up later, such as "Root/Cell", depend on
    // the names given here.
    MatchDisplay() {
        engine.SetScreenSize({720, 1280});
        engine.RegisterScene("Display", [this](engine::Scene& scene) {
            GameScenes::BuildServices(scene, &audio);
            auto& root = scene.CreateObject("Root");
            root.GetTransform().SetSizeDelta({720, 1280});
            auto& cell = root.AddChild("Cell");
            cell.GetTransform().SetSizeDelta({112, 112});
            cell.GetTransform().SetAnchoredPosition({100, -200});
            cell.AddChild("MarkingLayer");
            scene.CreateObject("Effects").AddComponent<GameEffectManager>();
        });
        engine.LoadScene("Display");
        // The loaded scene comes in as a frame runs, so one frame passes before a test body looks
        // anything up.
        engine.StepFrames(1);
    }
    GameObject& Cell() { return *engine.Find("Root/Cell"); }
    engine::Engine& Step(int frames) {
        engine.StepFrames(frames);
        return engine;
    }
    // Counts the object itself and its whole subtree, inactive children included: a parent with
    // two leaves gives 3.
    static int CountObjects(const GameObject& object) {
        int n = 1;
        for (std::size_t i = 0; i < object.ChildCount(); ++i) n += CountObjects(object.Child(i));
        return n;
    }
    // Covers the active and the persistent scene, so an object that merely moves between a cell
    // and a pool in either leaves the total unchanged; creating or destroying one changes it.
    int AllObjects() {
        int n = 0;
        for (engine::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
            for (std::size_t i = 0; i < scene->RootCount(); ++i) n += CountObjects(scene->Root(i));
        return n;
    }
    // The instance just shown under `parent`: its last child.
    static GameObject& Newest(GameObject& parent) { return parent.Child(parent.ChildCount() - 1); }
    // Being hidden is not enough: the object must also sit directly under an ObjectGenerator,
    // which tells a returned instance from one that was only switched off in its cell.
    static bool Pooled(const GameObject& object) {
        return !object.ActiveSelf() && object.Parent() != nullptr &&
               object.Parent()->GetComponent<ObjectGenerator>() != nullptr;
    }

    // The scene's services receive this object's address. Members are destroyed in reverse order,
    // so declaring it before the engine keeps it alive until the engine is gone.
    platform::NullAudio audio;
    engine::Engine engine;
};

// Times are in seconds. A zero in scale means the text does not grow, and a zero in rise means it
// stays at its height; the test picks its checks by these zeros.
struct TextCase {
    const char* name;
    TextEffectType kind;
    float fadeIn, hold, fadeOut, scale, rise;
};

class TextTimings : public MatchDisplay, public testing::WithParamInterface<TextCase> {};

TEST_P(TextTimings, FadeInHoldFadeOutAndGoBackToThePool) {
    const auto& c = GetParam();
    EffectsService::Current()->ShowTextEffect(c.kind, Cell(), "text");
    // Has to be taken right after the effect is shown, while the text is still the cell's last
    // child.
    GameObject& text = Newest(Cell());
    auto& label = *text.GetComponentInChildren<engine::Text>(true);
    EXPECT_EQ(label.text, "text");
    EXPECT_FLOAT_EQ(label.Alpha(), 0);
    // Runs to `frames` frames after the effect was shown.
    int at = 0;
    // Targets are absolute frames since the effect was shown, and only the difference is stepped,
    // so successive calls must never go backwards. For Fail they run 1, 5, 51, 55, 79, 81.
    auto to = [&](int frames) {
        Step(frames - at);
        at = frames;
    };
    const float total = c.fadeIn + c.hold + c.fadeOut;

    to(1);
    EXPECT_FLOAT_EQ(text.GetTransform().LocalScale().x, c.scale > 0 ? 0.1f : 1.0f);
    to(Frames(c.fadeIn));
    EXPECT_NEAR(label.Alpha(), 1, 1e-3) << "faded in over " << c.fadeIn << " s";
    if (c.scale > 0) {
        // Growth counts from the first frame after showing, hence the extra 1: a 0.5 s growth is
        // still short of full size at frame 25 and complete at frame 26.
        to(1 + Frames(c.scale) - 1);
        EXPECT_LT(text.GetTransform().LocalScale().x, 0.999f);
        to(1 + Frames(c.scale));
        EXPECT_NEAR(text.GetTransform().LocalScale().x, 1, 1e-3) << "grown in " << c.scale << " s";
    }
    if (c.rise > 0) {
        to(1 + Frames(c.rise));
        EXPECT_NEAR(text.GetTransform().AnchoredPosition().y, TextEffectBase::riseHeight, 1e-3)
            << "risen in " << c.rise << " s";
    }
    to(Frames(c.fadeIn + c.hold));
    EXPECT_NEAR(label.Alpha(), 1, 1e-3) << "held " << c.hold << " s";
    if (c.rise == 0) {
        EXPECT_FLOAT_EQ(text.GetTransform().AnchoredPosition().y, 0);
    }
    // The end is bracketed by a frame on either side: Fail lasts 1.6 s, or 80 frames, so it must
    // still be active at 79, nearly transparent, and back in its pool at 81.
    to(Frames(total) - 1);
    EXPECT_LT(label.Alpha(), 0.2f);
    EXPECT_TRUE(text.ActiveSelf()) << "gone before " << total << " s";
    to(Frames(total) + 1);
    EXPECT_TRUE(Pooled(text)) << "still shown after " << total << " s";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextTimings,
                         testing::Values(TextCase{"Fail", TextEffectType::Fail, 0.1f, 1, 0.5f, 0, 1},
                                         TextCase{"Ready", TextEffectType::Ready, 0.25f, 3.5f, 0.25f, 0.5f, 0},
                                         TextCase{"ResultCardExp", TextEffectType::ResultCardExp, 0.25f, 0.5f, 0.25f,
                                                  0.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here life is the whole time in seconds from showing the effect to its return to the pool.
struct FadeCase {
    const char* name;
    IdleEffectType kind;
    float life;
};

class FadeAwayTimings : public MatchDisplay, public testing::WithParamInterface<FadeCase> {};

TEST_P(FadeAwayTimings, ShowForTheirKindsTimeThenGoBackToThePool) {
    const auto& c = GetParam();
    GameObject* effect = EffectsService::Current()->ShowIdleEffect(c.kind, Cell());
    ASSERT_NE(effect, nullptr);
    // A life of 2 s is 100 frames: the effect must be active at frame 99 and pooled at 101. The
    // pointer can still be read then because the instance is kept for reuse.
    Step(Frames(c.life) - 1);
    EXPECT_TRUE(effect->ActiveSelf()) << "gone before " << c.life << " s";
    Step(2);
    EXPECT_TRUE(Pooled(*effect)) << "still shown after " << c.life << " s";
}

INSTANTIATE_TEST_SUITE_P(Kinds, FadeAwayTimings,
                         testing::Values(FadeCase{"ReadyGo", IdleEffectType::ReadyGo, 2},
                                         FadeCase{"MarkedItem", IdleEffectType::MarkedDoubleDaub, 2},
                                         FadeCase{"Bingo", IdleEffectType::Bingo3, 2},
                                         FadeCase{"ChestGet", IdleEffectType::ChestGet, 5},
                                         FadeCase{"FailMark", IdleEffectType::FailMark, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchDisplay, ABurstOfEffectsAfterAnotherMakesNoNewObjects) {
    auto& effects = *EffectsService::Current();
    GameObject& layer = *Cell().Find("MarkingLayer");
    // Returns the idle effects' and the mark's instances. The text and flying effects are not in
    // the set, so only the object count watches them.
    auto burst = [&] {
        std::set<GameObject*> shown;
        for (auto kind : {IdleEffectType::Bingo1, IdleEffectType::Bingo2, IdleEffectType::MarkedFreeDaub,
                          IdleEffectType::ReadyGo, IdleEffectType::FailMark})
            shown.insert(effects.ShowIdleEffect(kind, Cell()));
        effects.ShowTextEffect(TextEffectType::Fail, Cell(), "-5");
        effects.ShowFlyingEffect(FlyingEffectType::FlyingItemExp, Cell(), {300, 300}, 0.5f);
        // Marks go back when the card replaces them.
        GameObject* mark = effects.ShowIdleEffect(IdleEffectType::SuccessMark, layer);
        effects.SetMarkImage(*mark, false, 12, false);
        effects.GiveBack(*mark);
        shown.insert(mark);
        // These 110 frames outlast the 2 s ReadyGo, the 1.6 s Fail text and the 0.5 s flight, so
        // their instances are free again before the next burst.
        Step(Frames(2.2f));
        return shown;
    };
    const auto first = burst();
    // Taken after the first burst, so whatever that burst had to create belongs to the baseline.
    const int objects = AllObjects();
    const auto second = burst();
    EXPECT_EQ(AllObjects(), objects);
    // Equal sets catch what an equal count would miss, such as one instance destroyed and another
    // made in its place.
    EXPECT_EQ(first, second) << "the second burst took new instances";
}

TEST_F(MatchDisplay, APooledMarkComesBackBlankForItsNewCell) {
    auto& effects = *EffectsService::Current();
    GameObject& layer = *Cell().Find("MarkingLayer");
    GameObject* mark = effects.ShowIdleEffect(IdleEffectType::SuccessMark, layer);
    effects.SetMarkImage(*mark, false, 12, true);
    EXPECT_EQ(mark->Find("Number")->GetComponent<engine::Text>()->text, "12");
    effects.GiveBack(*mark);
    EXPECT_TRUE(Pooled(*mark));
    GameObject* again = effects.ShowIdleEffect(IdleEffectType::SuccessMark, layer);
    // The blank number below only proves a reset if this is the very instance that showed 12, so a
    // different one stops the test.
    ASSERT_EQ(again, mark);
    EXPECT_EQ(again->Parent(), &layer);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->Find("Number")->GetComponent<engine::Text>()->text, "");
    effects.SetMarkImage(*again, true, 76, false);
    EXPECT_EQ(again->Find("Number")->GetComponent<engine::Text>()->text, "") << "the free centre shows no number";
}

TEST_F(MatchDisplay, AFlyingItemEndsAtItsDestinationAndGoesBackAfterItsTime) {
    EffectsService::Current()->ShowFlyingEffect(FlyingEffectType::FlyingItemChest, Cell(), {500, 900}, 0.4f);
    GameObject& flying = Newest(Cell());
    Step(Frames(0.4f) - 1);
    EXPECT_TRUE(flying.ActiveSelf());
    // Read at frame 19 of 20, because once pooled the object has another parent and its position
    // says nothing about the flight. The tolerance of 30 leaves room for the last frame's travel.
    const engine::Vec2 before = flying.GetTransform().WorldPosition();
    Step(2);
    EXPECT_TRUE(Pooled(flying));
    EXPECT_NEAR(before.x, 500, 30);
    EXPECT_NEAR(before.y, 900, 30);
}

TEST_F(MatchDisplay, ThePatternPanelShowsTheFirstRowAfterASecondAndCyclesEveryThirteen) {
    auto& object = engine.ActiveScene().CreateObject("RuleInfo");
    auto& rules = object.AddComponent<RuleInfo>();
    // Child i fills slot i, so the indices that lit() collects are the panel's cell numbers, five
    // to a row. All are wired before the first frame runs.
    for (int i = 0; i < 25; ++i)
        rules.onImageObjs[static_cast<std::size_t>(i)] =
            engine::Handle<GameObject>(object.AddChild("On" + std::to_string(i)));
    auto lit = [&] {
        std::set<int> on;
        for (int i = 0; i < 25; ++i)
            if (object.Child(static_cast<std::size_t>(i)).ActiveSelf()) on.insert(i);
        return on;
    };
    // The samples fall one frame after a change: the first row at 1 s, the second at 2 s, the
    // corners as the thirteenth pattern at 13 s, and the first row again at 14 s.
    const std::set<int> firstRow{0, 1, 2, 3, 4}, corners{0, 4, 20, 24}, secondRow{5, 6, 7, 8, 9};
    Step(Frames(1) - 1);
    EXPECT_EQ(lit().size(), 25u) << "nothing is hidden before the first second";
    Step(2);
    EXPECT_EQ(lit(), firstRow);
    Step(Frames(1));
    EXPECT_EQ(lit(), secondRow);
    Step(Frames(11));
    EXPECT_EQ(lit(), corners);
    Step(Frames(1));
    EXPECT_EQ(lit(), firstRow);
}

TEST_F(MatchDisplay, TwoTouchesOnTheScreenMoveButtonBringTheCardsBack) {
    auto& cards = engine.ActiveScene().CreateObject("Cards");
    auto& object = engine.ActiveScene().CreateObject("MoveScreenButton");
    auto& button = object.AddComponent<MoveScreenButton>();
    button.button = engine::Handle<engine::Button>(object.AddComponent<engine::Button>());
    button.cardLayoutRoot = engine::Handle<GameObject>(cards);
    button.moveheight = 380;
    // Gives the new component a frame with its handles and height already set before the first
    // touch.
    Step(1);
    button.OnClick();
    Step(Frames(MoveScreenButton::screenMoveTime) + 1);
    EXPECT_FLOAT_EQ(cards.GetTransform().AnchoredPosition().y, 380) << "the first touch shows the lower row";
    // Adding a full turn before the remainder makes -180 and 180 both read as 180, so either
    // direction of turning passes.
    EXPECT_NEAR(std::fmod(object.GetTransform().LocalRotation() + 360, 360), 180, 1e-3);
    button.OnClick();
    Step(Frames(MoveScreenButton::screenMoveTime) + 1);
    EXPECT_FLOAT_EQ(cards.GetTransform().AnchoredPosition().y, 0);
    EXPECT_NEAR(object.GetTransform().LocalRotation(), 0, 1e-3);
}

}  // namespace
