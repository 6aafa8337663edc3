/*
 * Checks the small widgets: the count badge, the tooltip, the text gradient, the pulse and the
 * toggle. Each is put on a plain object with whatever image or text it works on, given values, and
 * then judged by the state of those components. The gradient is also judged by the draw calls that
 * a fake renderer collects. Tests that need no UI services create a bare engine of their own.
 */
#include <vector>

#include "UiTestKit.h"
#include "client/ui/CommonToolTip.h"
#include "client/ui/GradientUI.h"
#include "client/ui/NotiBadge.h"
#include "client/ui/ToggleObject.h"
#include "client/ui/TweenEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/kit/FakeRenderer.h"

namespace {

using uitest::UiServices;

using testkit::DrawCall;
using testkit::FakeRenderer;

struct BadgeCase {
    const char* name;
    int value;
    bool shown;
    const char* text;
};

class Badge : public UiServices, public testing::WithParamInterface<BadgeCase> {};

TEST_P(Badge, ShowsAPositiveCountOnly) {
    const auto& c = GetParam();
    auto& object = engine.ActiveScene().CreateObject("Badge");
    object.AddComponent<engine::Image>();
    // The image and the text child are in place before the badge is added. Nothing here assigns
    // bgImage or valueText, so the badge finds both itself.
    object.AddChild("Value").AddComponent<engine::Text>();
    auto& badge = object.AddComponent<NotiBadge>();
    // A positive count comes first, so the hiding cases must clear a badge that is already showing
    // "7".
    badge.SetValue(7);
    badge.SetValue(c.value);
    EXPECT_EQ(badge.bgImage->IsEnabled(), c.shown);
    EXPECT_EQ(badge.valueText->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Values, Badge,
                         testing::Values(BadgeCase{"zero_hides", 0, false, ""},
                                         BadgeCase{"negative_hides", -3, false, ""},
                                         BadgeCase{"twelve_shows", 12, true, "12"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiServices, TheTooltipIsAlways140TallerThanItsDescriptionAndATouchHidesIt) {
    FakeRenderer renderer;
    // Text heights need a renderer to measure with. The pointer is shared by the whole Text class,
    // so it is set back to null at the end, before the local renderer goes.
    engine::Text::SetMeasureRenderer(&renderer);
    auto& canvas = uitest::AddCanvas(engine.ActiveScene(), "UICanvas");
    auto& icon = canvas.AddChild("Icon");
    icon.AddComponent<engine::Image>();
    engine.StepFrames(1);
    auto* ui = &UIManager::Instance();
    // The direction also sets the width, 500 for -1 and 350 for 1. That changes how the
    // description wraps, so both directions are tried with a short and a long text.
    for (int dir : {1, -1}) {
        for (const char* desc : {"short", "a much longer description that wraps over several lines of the bubble"}) {
            ui->ShowToolTip(icon, {0, 0}, dir, "Free Daub", desc);
            CommonToolTip* tip = ui->toolTip.Get();
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->GetGameObject().Parent(), &canvas);
            // Read after ShowToolTip, because the height depends on the text and width that call
            // has set.
            float descHeight = tip->textDesc->PreferredHeight();
            EXPECT_GT(descHeight, 0);
            EXPECT_FLOAT_EQ(tip->RT->Size().y, descHeight + CommonToolTip::extraHeight) << dir << desc;
            EXPECT_FLOAT_EQ(tip->RT->Size().x, dir == -1 ? 500.0f : 350.0f);
        }
    }
    engine.StepFrames(1);
    engine::Vec2 at = ui->toolTip.Get()->RT->WorldPosition();
    Tap({at.x, at.y + 20});  // its pivot is on its top edge: just below is inside
    EXPECT_FALSE(ui->toolTip.Get()->GetGameObject().ActiveSelf());
    engine::Text::SetMeasureRenderer(nullptr);
}

struct GradientCase {
    const char* name;
    float offset;
    engine::Color top, bottom;
};

class Gradient : public testing::TestWithParam<GradientCase> {};

TEST_P(Gradient, EdgesFollowTheOffset) {
    const auto& c = GetParam();
    engine::Engine engine;
    auto& object = engine.ActiveScene().CreateObject("Label");
    object.AddComponent<engine::Text>();
    auto& gradient = object.AddComponent<GradientUI>();
    gradient.ChangeColor({200, 100, 0, 255}, {0, 0, 100, 255});
    gradient.Offset = c.offset;
    EXPECT_EQ(gradient.TopEdge(), c.top);
    EXPECT_EQ(gradient.BottomEdge(), c.bottom);
}

// The top edge keeps its colour in all three cases. The bottom edge takes a share of the top
// colour equal to the offset minus 0.5: at 1.0 the share is half, so (200, 100, 0) and (0, 0, 100)
// meet at (100, 50, 50). At 1.5 it is the whole top colour.
INSTANTIATE_TEST_SUITE_P(
    Offsets, Gradient,
    testing::Values(GradientCase{"half_gives_the_two_colours", 0.5f, {200, 100, 0, 255}, {0, 0, 100, 255}},
                    GradientCase{"one_turns_the_bottom_halfway", 1.0f, {200, 100, 0, 255}, {100, 50, 50, 255}},
                    GradientCase{"one_and_a_half_gives_one_colour", 1.5f, {200, 100, 0, 255}, {200, 100, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GradientDraw, TheTextIsDrawnInBandsFromTopToBottomColourInsteadOfItsOwnColour) {
    engine::Engine engine;
    FakeRenderer renderer;
    auto& canvas = uitest::AddCanvas(engine.ActiveScene(), "UICanvas");
    auto& label = canvas.AddChild("Label");
    label.GetTransform().SetSizeDelta({400, 100});
    auto& text = label.AddComponent<engine::Text>();
    text.text = "BINGO";
    text.fontSize = 40;
    auto& gradient = label.AddComponent<GradientUI>();
    gradient.ChangeColor({255, 255, 0, 255}, {255, 0, 0, 255});
    engine.StepFrames(1);
    engine.Render(renderer);
    auto runs = renderer.Of(DrawCall::Kind::Text);
    // The text is drawn once for each band, and each run is clipped to its own strip.
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(GradientUI::bands));
    // Red is 255 in both colours, so green alone, falling from 255 to 0, tells how far down a band
    // lies.
    EXPECT_GT(runs.front().color.g, 200);  // near the top colour
    EXPECT_LT(runs.back().color.g, 60);    // near the bottom colour
    // Strictly growing clip positions show that the bands run from top to bottom and that no two
    // start at the same height.
    for (std::size_t i = 1; i < runs.size(); ++i) EXPECT_GT(runs[i].clip.y, runs[i - 1].clip.y);
    gradient.SetEnabled(false);
    engine.Render(renderer);
    runs = renderer.Of(DrawCall::Kind::Text);
    ASSERT_EQ(runs.size(), 1u);  // the text's own drawing is back
    EXPECT_EQ(runs.front().color.a, 255);
}

TEST_F(UiServices, ThePulseGrowsTo1Point2AndSettlesBackEachTimeItShows) {
    auto& mark = engine.ActiveScene().CreateObject("EndMark");
    // Hidden before the component is added, so the first pulse begins with the first
    // SetActive(true) in the loop.
    mark.SetActive(false);
    mark.AddComponent<EndMark>();
    for (int shown = 0; shown < 2; ++shown) {
        mark.SetActive(true);
        // The peak of 1.2 comes at 0.3 s, and by 0.62 s (0.3 + 0.32) the scale has settled at 1.
        // The second round shows that the pulse starts over when the mark is shown again.
        engine.StepSeconds(0.3);
        EXPECT_NEAR(mark.GetTransform().LocalScale().x, 1.2f, 0.01f);
        engine.StepSeconds(0.32);
        EXPECT_NEAR(mark.GetTransform().LocalScale().x, 1.0f, 0.001f);
        mark.SetActive(false);
    }
}

TEST_F(UiServices, AToggleObjectShowsItselfWhileOn) {
    auto& object = engine.ActiveScene().CreateObject("Checked");
    auto& toggle = object.AddComponent<ToggleObject>();
    toggle.SetToggleObject(false);
    EXPECT_FALSE(object.ActiveSelf());
    // The toggle sits on the object it has just deactivated, so it must still answer a direct call
    // while inactive.
    toggle.SetToggleObject(true);
    EXPECT_TRUE(object.ActiveSelf());
}

}  // namespace
