/*
 * Checks the draw calls an Image produces for its types, borders, colour, aspect and rotation. A
 * test sets up the sprite, draws, and compares each call's dst in screen pixels and src in texels.
 * Simple gives one call, Sliced up to nine in row order, and Filled what the amount leaves, down
 * to none at zero. Where a radial fill is cut into strips, total area and bounds are compared
 * instead of single rectangles.
 */
#include "UiFixture.h"

#include <cmath>

#include "engine/ui/CanvasGroup.h"

namespace engine::test {
namespace {

class Images : public UiTest {
protected:
    GameObject& canvas = MakeCanvas("Canvas");
    Image& image = AddImage(canvas, "Image", {100, 200, 200, 100});

    // Returns the sprites of this draw alone; the radial test relies on that when it draws
    // repeatedly with new amounts.
    std::vector<DrawCall> Drawn() {
        Draw();
        return renderer.Of(DrawCall::Kind::Sprite);
    }
    // Adds up the sizes, so it equals the covered area only when the pieces do not overlap.
    static float Area(const std::vector<DrawCall>& calls) {
        float a = 0;
        for (const auto& c : calls) a += c.dst.w * c.dst.h;
        return a;
    }
};

TEST_F(Images, SimpleDrawsTheWholeSpriteInTheRectangle) {
    image.sprite = TestSprite({10, 20, 64, 32});
    image.SetColor({255, 0, 0, 200});
    auto calls = Drawn();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].dst, (Rect{100, 200, 200, 100}));
    EXPECT_EQ(calls[0].src, (Rect{10, 20, 64, 32}));
    EXPECT_EQ(calls[0].color, (Color{255, 0, 0, 200}));
}

TEST_F(Images, WithoutASpriteFillsTheRectangleWithItsColour) {
    image.SetColor({0, 0, 255, 255});
    Draw();
    auto fills = renderer.Of(DrawCall::Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].dst, (Rect{100, 200, 200, 100}));
    EXPECT_EQ(fills[0].color, (Color{0, 0, 255, 255}));
}

TEST_F(Images, GroupAlphaAndStateTintMultiplyIntoTheColour) {
    image.sprite = TestSprite({0, 0, 8, 8});
    image.SetColor({200, 100, 50, 255});
    image.SetStateTint({128, 255, 255, 255});
    canvas.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto calls = Drawn();
    ASSERT_EQ(calls.size(), 1u);
    // Red is 200 * 128 / 255 = 100, and alpha is 255 * 0.5 = 127.5, rounded to 128.
    EXPECT_EQ(calls[0].color, (Color{100, 100, 50, 128}));
}

TEST_F(Images, SlicedKeepsTheBordersAndStretchesTheMiddle) {
    // The borders are left 10, top 5, right 8 and bottom 6, so the middle keeps 200 - 18 = 182 by
    // 100 - 11 = 89 pixels.
    image.sprite = TestSprite({0, 0, 30, 30}, {10, 5, 8, 6});
    image.type = ImageType::Sliced;
    auto calls = Drawn();
    ASSERT_EQ(calls.size(), 9u);
    // Row by row, left to right; the rectangle is 100..300 x 200..300.
    EXPECT_EQ(calls[0].dst, (Rect{100, 200, 10, 5}));
    EXPECT_EQ(calls[0].src, (Rect{0, 0, 10, 5}));
    EXPECT_EQ(calls[4].dst, (Rect{110, 205, 182, 89}));
    EXPECT_EQ(calls[4].src, (Rect{10, 5, 12, 19}));
    EXPECT_EQ(calls[8].dst, (Rect{292, 294, 8, 6}));
    EXPECT_EQ(calls[8].src, (Rect{22, 24, 8, 6}));
    EXPECT_FLOAT_EQ(Area(calls), 200 * 100);
}

TEST_F(Images, SlicedBordersShrinkTogetherInASmallRectangle) {
    // With no top or bottom border there is a single row, so the first call is the left piece and
    // the last the right one.
    image.sprite = TestSprite({0, 0, 40, 40}, {30, 0, 10, 0});
    image.type = ImageType::Sliced;
    image.GetTransform().SetSizeDelta({20, 100});
    auto calls = Drawn();
    // 30 + 10 texels of border in 20 pixels: 15 and 5, and no middle column.
    ASSERT_FALSE(calls.empty());
    EXPECT_FLOAT_EQ(calls[0].dst.w, 15);
    EXPECT_FLOAT_EQ(calls.back().dst.w, 5);
    EXPECT_FLOAT_EQ(Area(calls), 20 * 100);
}

TEST_F(Images, SlicedPiecesMeetOnWholePixels) {
    renderer.size = {1000, 1700};  // a canvas scale that leaves fractions everywhere
    image.sprite = TestSprite({0, 0, 30, 30}, {7, 7, 9, 9});
    image.type = ImageType::Sliced;
    image.GetTransform().SetAnchoredPosition({33.3f, -77.7f});
    auto calls = Drawn();
    ASSERT_EQ(calls.size(), 9u);
    // Compared exactly, because neighbours must share one rounded edge. Rounding positions and
    // sizes separately could leave a gap or an overlap of a pixel.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect& d = calls[row * 3 + col].dst;
            EXPECT_EQ(d.x, std::round(d.x));
            EXPECT_EQ(d.y, std::round(d.y));
            if (col < 2) {
                EXPECT_EQ(d.x + d.w, calls[row * 3 + col + 1].dst.x);
            }
            if (row < 2) {
                EXPECT_EQ(d.y + d.h, calls[(row + 1) * 3 + col].dst.y);
            }
        }
    }
}

struct FillCase {
    const char* name;
    FillMethod method;
    // Read by method: 0 left or 1 right, 0 bottom or 1 top, and for the radial fill 2 top or 3
    // left.
    int origin;
    float amount;
    Rect dst;  // inside 100..300 x 200..300
    Rect src;  // inside the 0..64 x 0..32 sprite
};

class FilledImage : public Images, public testing::WithParamInterface<FillCase> {};

TEST_P(FilledImage, DrawsTheFilledShareFromItsOrigin) {
    const auto& c = GetParam();
    image.sprite = TestSprite({0, 0, 64, 32});
    image.type = ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    auto calls = Drawn();
    // A radial quarter that starts at the middle of an edge is a plain rectangle, so one call is
    // enough there too.
    ASSERT_EQ(calls.size(), 1u);
    ExpectRectNear(calls[0].dst, c.dst);
    ExpectRectNear(calls[0].src, c.src);
}

// dst and src are cut by the same share. For 0.75 from the bottom, 75 of 100 pixels remain, from y
// = 225, and 24 of 32 texels, from y = 8.
INSTANTIATE_TEST_SUITE_P(
    Fills, FilledImage,
    testing::Values(
        FillCase{"horizontal_from_left", FillMethod::Horizontal, 0, 0.25f, {100, 200, 50, 100}, {0, 0, 16, 32}},
        FillCase{"horizontal_from_right", FillMethod::Horizontal, 1, 0.25f, {250, 200, 50, 100}, {48, 0, 16, 32}},
        FillCase{"vertical_from_bottom", FillMethod::Vertical, 0, 0.75f, {100, 225, 200, 75}, {0, 8, 64, 24}},
        FillCase{"vertical_from_top", FillMethod::Vertical, 1, 0.5f, {100, 200, 200, 50}, {0, 0, 64, 16}},
        FillCase{
            "radial_quarter_from_top_clockwise", FillMethod::Radial360, 2, 0.25f, {200, 200, 100, 50}, {32, 0, 32, 16}},
        FillCase{"radial_quarter_from_left_clockwise",
                 FillMethod::Radial360,
                 3,
                 0.25f,
                 {100, 200, 100, 50},
                 {0, 0, 32, 16}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Images, RadialFillCoversItsShareOfTheRectangle) {
    image.sprite = TestSprite({0, 0, 64, 32});
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.fillOrigin = 2;
    // At eighths the cut runs through a corner, so the covered share is the fill amount; the
    // strips under the cut line, snapped to whole pixels, lose next to nothing.
    for (float amount : {0.125f, 0.375f, 0.5f, 0.625f, 0.875f, 1.0f}) {
        image.SetFillAmount(amount);
        auto calls = Drawn();
        EXPECT_NEAR(Area(calls) / (200 * 100), amount, 0.005f) << amount;
        for (const auto& c : calls) {
            EXPECT_GE(c.dst.x, 100 - 0.01f);
            EXPECT_LE(c.dst.x + c.dst.w, 300 + 0.01f);
        }
    }
    // The angle is taken in the rectangle's own proportions: a tenth sweeps 36 of a quarter's 90
    // degrees, which covers tan(36)/2 of that quarter.
    image.SetFillAmount(0.1f);
    // This is about 0.091, so the covered share is a little below the amount of 0.1.
    EXPECT_NEAR(Area(Drawn()) / (200 * 100), std::tan(36 * 3.14159265f / 180) / 2 / 4, 0.005f);
    // Clockwise from the top, a half covers exactly the right half.
    image.SetFillAmount(0.5f);
    for (const auto& c : Drawn()) EXPECT_GE(c.dst.x, 200 - 0.01f);
    image.fillClockwise = false;
    for (const auto& c : Drawn()) EXPECT_LE(c.dst.x + c.dst.w, 200 + 0.01f);
    image.SetFillAmount(0);
    // An empty fill makes no call at all, not one with zero size.
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(Images, PreserveAspectFitsTheSpriteAtThePivot) {
    image.sprite = TestSprite({0, 0, 50, 50});
    image.preserveAspect = true;
    auto calls = Drawn();
    ASSERT_EQ(calls.size(), 1u);
    // A square in a 200 x 100 box whose pivot is its top-left corner.
    EXPECT_EQ(calls[0].dst, (Rect{100, 200, 100, 100}));
    image.GetTransform().SetPivot({0.5f, 0.5f});
    // The position moves with the pivot so that the box stays put: 100 + 100 = 200 and 200 + 50 =
    // 250. The 100 wide square is then centred, from x = 200 - 50 = 150.
    image.GetTransform().SetAnchoredPosition({200, -250});
    calls = Drawn();
    EXPECT_EQ(calls[0].dst, (Rect{150, 200, 100, 100}));
}

TEST_F(Images, RotationTurnsEveryPieceAroundThePivot) {
    image.sprite = TestSprite({0, 0, 30, 30}, {10, 10, 10, 10});
    image.type = ImageType::Sliced;
    image.GetTransform().SetLocalRotation(90);  // counter-clockwise
    auto calls = Drawn();
    ASSERT_EQ(calls.size(), 9u);
    // A call's pivot is a fraction of its own dst and may lie outside it: for the middle piece at
    // (110, 210), 180 x 80, it is (-10 / 180, -10 / 80).
    for (const auto& c : calls) {
        // The transform counts counter-clockwise and the draw call clockwise, hence the sign.
        EXPECT_FLOAT_EQ(c.rotation, -90);
        // The pivot is the image's top-left corner, (100, 200) on the screen, for every piece.
        EXPECT_NEAR(c.dst.x + c.pivot.x * c.dst.w, 100, 0.01f);
        EXPECT_NEAR(c.dst.y + c.pivot.y * c.dst.h, 200, 0.01f);
    }
}

TEST_F(Images, SetNativeSizeUsesTheSpriteInLayoutUnits) {
    // The last field is texels per layout unit: 90 / 1.5 = 60 and 60 / 1.5 = 40.
    image.sprite = Sprite{1, {0, 0, 90, 60}, {}, 1.5f};
    image.SetNativeSize();
    EXPECT_EQ(image.GetTransform().Size(), (Vec2{60, 40}));
}

}  // namespace
}  // namespace engine::test
