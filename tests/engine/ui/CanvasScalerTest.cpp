/*
 * Checks how CanvasScaler turns the screen size into a scale factor and a canvas size in reference
 * units. The parameterised test sets the renderer's size, draws, then compares the scaler, the
 * canvas and a box held in its corner. A separate test changes the size between two draws and
 * expects the scale to follow.
 */
#include "UiFixture.h"

namespace engine::test {
namespace {

struct ScalerCase {
    const char* name;
    Vec2 screen;
    float match;
    // With the 720 x 1280 reference, 1080 x 2340 gives 1.5 by width and 1.828125 by height, so a
    // match of 0.5 gives sqrt(1.5 * 1.828125) = 1.65596.
    float scale;  // width ratio at 0, height ratio at 1, their geometric mean at 0.5
    Vec2 canvas;  // screen / scale, in reference units
};

class CanvasScaling : public UiTest, public testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScaling, FitsTheReferenceResolutionToTheScreen) {
    const auto& c = GetParam();
    renderer.size = c.screen;
    auto& canvas = MakeCanvas("Canvas");
    canvas.GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
    // A 100 x 50 box held in the canvas's top-right corner.
    auto& box = canvas.AddChild("Box");
    // Equal anchors pin the box to one point; with the pivot on its own top-right corner it
    // extends left and down from there.
    box.GetTransform().SetAnchors({1, 1}, {1, 1});
    box.GetTransform().SetPivot({1, 1});
    box.GetTransform().SetSizeDelta({100, 50});
    Draw();

    auto* scaler = canvas.GetComponent<CanvasScaler>();
    EXPECT_NEAR(scaler->ScaleFactor(), c.scale, 1e-4f);
    Vec2 size = canvas.GetTransform().Size();
    EXPECT_NEAR(size.x, c.canvas.x, 0.01f);
    EXPECT_NEAR(size.y, c.canvas.y, 0.01f);
    // Size is in reference units but WorldRect is in screen pixels, so the canvas has to cover the
    // whole screen here.
    ExpectRectNear(canvas.GetTransform().WorldRect(), {0, 0, c.screen.x, c.screen.y}, 0.05f);
    // At 1080 x 1920 and scale 1.5 the box is 150 x 75 pixels and starts at x = 1080 - 150 = 930.
    ExpectRectNear(box.GetTransform().WorldRect(), {c.screen.x - 100 * c.scale, 0, 100 * c.scale, 50 * c.scale}, 0.05f);
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    testing::Values(ScalerCase{"ref_9x16_match_width", {720, 1280}, 0, 1, {720, 1280}},
                    ScalerCase{"ref_9x16_match_half", {720, 1280}, 0.5f, 1, {720, 1280}},
                    ScalerCase{"ref_9x16_match_height", {720, 1280}, 1, 1, {720, 1280}},
                    ScalerCase{"hd_9x16_match_width", {1080, 1920}, 0, 1.5f, {720, 1280}},
                    ScalerCase{"hd_9x16_match_half", {1080, 1920}, 0.5f, 1.5f, {720, 1280}},
                    ScalerCase{"hd_9x16_match_height", {1080, 1920}, 1, 1.5f, {720, 1280}},
                    ScalerCase{"tall_9x19_5_match_width", {1080, 2340}, 0, 1.5f, {720, 1560}},
                    ScalerCase{"tall_9x19_5_match_half", {1080, 2340}, 0.5f, 1.65596f, {652.19f, 1413.08f}},
                    ScalerCase{"tall_9x19_5_match_height", {1080, 2340}, 1, 1.828125f, {590.77f, 1280}},
                    ScalerCase{"tablet_3x4_match_width", {1536, 2048}, 0, 2.13333f, {720, 960}},
                    ScalerCase{"tablet_3x4_match_half", {1536, 2048}, 0.5f, 1.84752f, {831.38f, 1108.51f}},
                    ScalerCase{"tablet_3x4_match_height", {1536, 2048}, 1, 1.6f, {960, 1280}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, CanvasFollowsAScreenResizeOnTheNextDraw) {
    auto& canvas = MakeCanvas("Canvas");
    Draw();
    EXPECT_NEAR(canvas.GetComponent<CanvasScaler>()->ScaleFactor(), 1, 1e-5f);
    // Only the renderer's size changes; nothing tells the canvas, so the draw itself must pick it
    // up.
    renderer.size = {1080, 1920};
    Draw();
    EXPECT_NEAR(canvas.GetComponent<CanvasScaler>()->ScaleFactor(), 1.5f, 1e-5f);
    ExpectRectNear(canvas.GetTransform().WorldRect(), {0, 0, 1080, 1920});
}

}  // namespace
}  // namespace engine::test
