/*
 * Checks the shared UI services: the object pool, scene singletons, the loading indicator, the
 * orientation event, canvas scaling and sprite lookup. The fixture starts the services and steps
 * one frame before a test body runs, so tests reach them through Instance(). Fades, destroyed
 * objects and changes of screen size are checked only after the engine has been stepped. Canvas
 * scaling and sprite lookup are driven by tables of cases, where each case's name also becomes the
 * test's name.
 */
#include "UiTestKit.h"
#include "client/ui/DynamicCanvasScaler.h"
#include "client/ui/SceneSingleton.h"
#include "client/ui/UISpriteManager.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using uitest::UiServices;

// The scale is captured by value because the lambda runs after this function has returned.
engine::Template Box(const char* name, float scale) {
    return {name, [scale](engine::GameObject& root) {
                root.GetTransform().SetSizeDelta({50, 40});
                root.GetTransform().SetLocalScale(scale);
            }};
}

TEST_F(UiServices, ThePoolHandsBackTheSameObjectUnderTheNewParentWithTheTemplatesScale) {
    auto& pool = ObjectGenerator::Instance();
    auto tmpl = Box("Box", 0.5f);
    auto& a = engine.ActiveScene().CreateObject("A");
    auto& b = engine.ActiveScene().CreateObject("B");
    engine::GameObject* first = pool.GenerateObject(&tmpl, &a);
    EXPECT_EQ(first->Name(), "Box");
    // Scale and position are changed on purpose: a reused object must come back with the
    // template's 0.5 and at position zero, not with the 3 and (7, 9) set here. Children are not
    // reset, so code that adds some must expect to find them again.
    first->GetTransform().SetLocalScale(3);
    first->GetTransform().SetAnchoredPosition({7, 9});
    first->AddChild("Marker");  // its state stays with it
    pool.UnActiveObject(*first);
    EXPECT_FALSE(first->ActiveSelf());
    // The pool counts waiting objects by template name, so two templates with one name would share
    // a count.
    EXPECT_EQ(pool.PooledCount("Box"), 1u);

    engine::GameObject* again = pool.GenerateObject(&tmpl, &b);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->Parent(), &b);
    EXPECT_EQ(again->GetTransform().LocalScale(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(again->GetTransform().AnchoredPosition(), (engine::Vec2{}));
    EXPECT_NE(again->Find("Marker"), nullptr);
    EXPECT_EQ(pool.PooledCount("Box"), 0u);
    // Two waiting: the oldest comes first; none waiting: a new one.
    engine::GameObject* second = pool.GenerateObject(&tmpl, &b);
    EXPECT_NE(second, first);
    pool.UnActiveObject(*first);
    pool.UnActiveObject(*second);
    EXPECT_EQ(pool.GenerateObject(&tmpl, &a), first);
    // A null template yields null instead of an object.
    EXPECT_EQ(pool.GenerateObject(nullptr, &a), nullptr);
}

TEST_F(UiServices, APooledObjectTakenDownWithItsSceneIsNotHandedOut) {
    auto& pool = ObjectGenerator::Instance();
    auto tmpl = Box("Row", 1);
    auto& holder = engine.ActiveScene().CreateObject("Holder");
    engine::GameObject* row = pool.GenerateObject(&tmpl, &holder);
    // The row is destroyed while in use, without going back through UnActiveObject. The frame step
    // below lets the destruction take effect.
    engine::Destroy(*row);
    engine.StepFrames(1);
    engine::GameObject* next = pool.GenerateObject(&tmpl, &holder);
    // Comparing next with row would prove nothing, as a new object may get the freed address.
    // Being active in the hierarchy is what counts.
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->ActiveInHierarchy());
}

// Local to this file, so an instance exists only where a test adds one.
class Counter final : public SceneSingleton<Counter> {};

TEST_F(UiServices, TheFirstSingletonStaysRegisteredAndAMissingOneFailsWithItsName) {
    auto& a = engine.ActiveScene().CreateObject("A").AddComponent<Counter>();
    auto& b = engine.ActiveScene().CreateObject("B").AddComponent<Counter>();
    EXPECT_EQ(&Counter::Instance(), &a);
    EXPECT_NE(&Counter::Instance(), &b);
    // Removes the registered instance. Instance() must then turn to the second one, which was
    // passed over while the first lived.
    engine::Destroy(a.GetGameObject());
    engine.StepFrames(1);
    EXPECT_EQ(&Counter::Instance(), &b);  // found among the live ones
    engine::Destroy(b.GetGameObject());
    engine.StepFrames(1);
    // The message is checked as well as the exception, so the failure has to be raised by hand
    // when nothing is thrown.
    try {
        Counter::Instance();
        ADD_FAILURE() << "a missing singleton was handed out";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Counter used before start-up"), std::string::npos) << e.what();
    }
}

TEST_F(UiServices, TheLoadingIndicatorFadesInOnceAndOut) {
    auto* ui = &UIManager::Instance();
    auto* group = ui->loadingUI.Get();
    ui->HideLoading();  // hidden already: nothing
    EXPECT_FALSE(ui->IsLoadingShown());
    ui->ShowLoading();
    // Half way after 0.1 s means a full fade of about 0.2 s, so the further 0.12 s below (0.22 s
    // in all) surely completes it.
    engine.StepSeconds(0.1);
    float halfway = group->Alpha();
    ui->ShowLoading();  // a second show starts no second fade
    EXPECT_EQ(group->Alpha(), halfway);
    EXPECT_NEAR(halfway, 0.5f, 0.01f);
    engine.StepSeconds(0.12);
    EXPECT_EQ(group->Alpha(), 1);
    ui->HideLoading();
    engine.StepSeconds(0.1);
    // The indicator counts as shown until the fade out has ended, not from the moment HideLoading
    // is called.
    EXPECT_TRUE(ui->IsLoadingShown());
    engine.StepSeconds(0.12);
    EXPECT_FALSE(ui->IsLoadingShown());
}

TEST_F(UiServices, TurningTheScreenAnnouncesEachOrientationOnce) {
    auto* ui = &UIManager::Instance();
    // The popup layer's scaler subscribed at start-up, so portrait was announced already.
    EXPECT_EQ(ui->CurrentOrientationLandscapeOrPortrait, ScreenOrientation::Portrait);
    // Subscribing does not replay the portrait announcement: the list stays empty until the screen
    // really turns.
    std::vector<ScreenOrientation> heard;
    ui->eventOrientation.Subscribe(this, "probe",
                                   [&](engine::Object&, const ScreenOrientation& o) { heard.push_back(o); });
    engine.StepFrames(3);
    EXPECT_TRUE(heard.empty());
    engine.SetScreenSize({1280, 720});
    engine.StepFrames(3);
    EXPECT_EQ(heard, (std::vector<ScreenOrientation>{ScreenOrientation::Landscape}));
    engine.SetScreenSize({720, 720});  // square counts as portrait
    engine.StepFrames(3);
    EXPECT_EQ(heard, (std::vector<ScreenOrientation>{ScreenOrientation::Landscape, ScreenOrientation::Portrait}));
    // The handler refers to the local vector, so it must be removed before the vector goes. The
    // same owner and key as in Subscribe find it.
    ui->eventOrientation.Unsubscribe(this, "probe");
}

// One screen size with the scaling expected for it. The canvas size is the screen divided by the
// scale.
struct ScreenCase {
    const char* name;
    engine::Vec2 screen;
    // With 0 the scale comes from the width (screen width / 720), with 1 from the height (screen
    // height / 1280).
    float match;
    engine::Vec2 canvas;  // in reference units
};

// UiServices is already a gtest fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class CanvasAdaptation : public UiServices, public testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasAdaptation, TheReferenceScreenAlwaysFitsInside) {
    const auto& c = GetParam();
    auto& canvas = uitest::AddCanvas(engine.ActiveScene(), "UICanvas");
    auto& adapt = canvas.AddComponent<DynamicCanvasScaler>();
    engine.SetScreenSize(c.screen);
    engine.StepFrames(2);
    EXPECT_EQ(adapt.scaler->matchWidthOrHeight, c.match);
    engine::Vec2 size = canvas.GetTransform().Size();
    EXPECT_NEAR(size.x, c.canvas.x, 0.5f);
    EXPECT_NEAR(size.y, c.canvas.y, 0.5f);
    EXPECT_GE(size.x + 0.5f, UIManager::referenceResolution.x);
    EXPECT_GE(size.y + 0.5f, UIManager::referenceResolution.y);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasAdaptation,
                         testing::Values(ScreenCase{"phone_9x16", {540, 960}, 0, {720, 1280}},
                                         ScreenCase{"tall_phone_9x19_5", {1080, 2340}, 0, {720, 1560}},
                                         ScreenCase{"tablet_3x4", {1536, 2048}, 1, {960, 1280}},
                                         ScreenCase{"landscape_2400x1080", {2400, 1080}, 1, {2844.44f, 1280}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiServices, AWindowResizedFromPhoneToTabletShapeAdaptsWithoutTurning) {
    auto& canvas = uitest::AddCanvas(engine.ActiveScene(), "UICanvas");
    canvas.AddComponent<DynamicCanvasScaler>();
    engine.SetScreenSize({540, 960});
    engine.StepFrames(2);
    // Both sizes are portrait, so no orientation change is announced and the canvas must adapt to
    // the shape alone. By height the scale is 1024 / 1280 = 0.8 and the width 768 / 0.8 = 960.
    // Still matching the width would give a canvas only 960 high.
    engine.SetScreenSize({768, 1024});
    engine.StepFrames(2);
    EXPECT_NEAR(canvas.GetTransform().Size().y, 1280, 0.5f);
    EXPECT_NEAR(canvas.GetTransform().Size().x, 960, 0.5f);
}

struct SpriteCase {
    const char* name;
    int index;
    int expected;  // texture id of the answer, -1 for none
};

class SpriteGetters : public UiServices, public testing::WithParamInterface<SpriteCase> {
protected:
    SpriteGetters() {
        // Texture ids stand for the pictures: rank 10.., coin steps 20.., items 30.., puzzles 40..
        auto* s = &UISpriteManager::Instance();
        // Makes n sprites with consecutive texture ids: series(20, 3) gives 20, 21 and 22. Puzzles
        // run from 40 to 51 and packages from 50 to 52, so 50 and 51 occur in both lists and only
        // the getter tells them apart.
        auto series = [](int base, int n) {
            std::vector<engine::Sprite> out;
            for (int i = 0; i < n; ++i) out.push_back({base + i, {0, 0, 1, 1}, {}, 1});
            return out;
        };
        s->rank = series(10, 6);
        s->coinStep = series(20, 3);
        s->item = series(30, 7);
        s->puzzleBoardSprite = series(40, 12);
        s->packageSprite = series(50, 3);
    }
};

TEST_P(SpriteGetters, ClampOrGiveNoneAsEachGetterSays) {
    const auto& c = GetParam();
    auto* s = &UISpriteManager::Instance();
    std::string name = c.name;
    // The start of the case's name picks the getter. A name with none of these four prefixes goes
    // to GetPackageSprite, so a new case must be named to match.
    engine::Sprite got = name.starts_with("rank")     ? s->GetRankSprite(c.index)
                         : name.starts_with("coin")   ? s->GetStepCoinSprite(c.index)
                         : name.starts_with("item")   ? s->GetItemSprite(c.index)
                         : name.starts_with("puzzle") ? s->GetPuzzleSprite(c.index)
                                                      : s->GetPackageSprite(c.index);
    EXPECT_EQ(got.texture, c.expected);
}

// Coins clamp to the ends and ranks count from 0, so tier 3 is 13. Items and puzzles count from 1
// and give none outside their list. Packages also count from 1 but wrap round three sprites, in
// line with |index - 1| % 3: 4 gives 0 (texture 50), and 0 gives 1 (texture 51).
INSTANTIATE_TEST_SUITE_P(Rules, SpriteGetters,
                         testing::Values(SpriteCase{"coin_below_zero_gives_first", -1, 20},
                                         SpriteCase{"coin_past_end_gives_last", 9, 22},
                                         SpriteCase{"rank_tier_3", 3, 13}, SpriteCase{"item_id_1_is_first", 1, 30},
                                         SpriteCase{"item_id_0_is_none", 0, -1}, SpriteCase{"item_id_8_is_none", 8, -1},
                                         SpriteCase{"puzzle_12_is_last", 12, 51},
                                         SpriteCase{"puzzle_13_is_none", 13, -1},
                                         SpriteCase{"package_4_cycles_to_first", 4, 50},
                                         SpriteCase{"package_0_wraps_by_absolute_value", 0, 51}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
