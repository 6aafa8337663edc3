/*
 * Drives a slider by pointer and by code, then checks its value, the notifications logged in
 * order, and the rectangles of its fill and handle. The fixture wires both parts and sets the
 * range before it subscribes, so the log starts with what a test does.
 */
#include "UiFixture.h"

#include "engine/ui/Slider.h"

namespace engine::test {
namespace {

// A 400 x 40 slider at (100, 600) from 0 to 10, with a fill and a handle.
class Sliders : public UiTest {
protected:
    GameObject& canvas = MakeCanvas("Canvas");
    Image& track = AddImage(canvas, "Slider", {100, 600, 400, 40});
    Slider& slider = track.GetGameObject().AddComponent<Slider>();
    GameObject& fill = track.GetGameObject().AddChild("Fill");
    GameObject& handle = track.GetGameObject().AddChild("Handle");
    std::vector<float> values;

    Sliders() {
        fill.GetTransform().SetAnchors({0, 0}, {1, 1});
        // With no size of its own the fill is exactly the area between its anchors, so moving the
        // maximum anchor resizes it.
        fill.GetTransform().SetSizeDelta({0, 0});
        // Both x anchors are equal, so the handle keeps its 20 width, while in y it stretches with
        // the track.
        handle.GetTransform().SetAnchors({0, 0}, {0, 1});
        handle.GetTransform().SetSizeDelta({20, 0});
        slider.fillRect = &fill;
        slider.handleRect = &handle;
        slider.SetRange(0, 10);
        slider.onValueChanged.Subscribe(this, "log",
                                        [this](Object&, const SliderChanged& e) { values.push_back(e.value); });
        Frame();
    }
    // A point on the track's centre line; a share above 1 lies beyond its right end.
    static Vec2 At(float share) { return {100 + 400 * share, 620}; }
};

TEST_F(Sliders, PressingAndDraggingSetTheValue) {
    Down(At(0.25f));
    EXPECT_FLOAT_EQ(slider.Value(), 2.5f);
    Move(At(0.6f));
    Move(At(0.75f));
    EXPECT_FLOAT_EQ(slider.Value(), 7.5f);
    Move(At(1.5f));  // past the end
    Up(At(1.5f));
    EXPECT_FLOAT_EQ(slider.Value(), 10);
    // Releasing at the spot of the last move adds no second 10.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 6, 7.5f, 10}));
    // The fill spans the value, the handle sits on it.
    EXPECT_EQ(fill.GetTransform().AnchorMax().x, 1);
    // Centred on the track's right end at x 500, so it overhangs by half its width.
    ExpectRectNear(handle.GetTransform().WorldRect(), {490, 600, 20, 40});
}

TEST_F(Sliders, WholeNumbersRoundAndClamp) {
    slider.SetWholeNumbers(true);
    Down(At(0.33f));
    EXPECT_FLOAT_EQ(slider.Value(), 3);
    Up(At(0.33f));
    slider.SetValue(-4);
    EXPECT_FLOAT_EQ(slider.Value(), 0);
    EXPECT_FLOAT_EQ(fill.GetTransform().AnchorMax().x, 0);
    // Rounds to 6, which gives a share of 0.6 and a fill 240 wide, but leaves no entry in the log.
    slider.SetValueWithoutNotify(6.4f);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.6f);
    ExpectRectNear(fill.GetTransform().WorldRect(), {100, 600, 240, 40});
    EXPECT_EQ(values, (std::vector<float>{3, 0}));
}

TEST_F(Sliders, ANonInteractableSliderIgnoresThePointer) {
    slider.SetInteractable(false);
    Swipe(At(0.1f), At(0.9f));
    EXPECT_FLOAT_EQ(slider.Value(), 0);
}

TEST_F(Sliders, BottomToTopFollowsTheHeight) {
    // The track now runs from y 600 to 1000, so a press at 900 is 100 of 400 above the bottom:
    // 0.25, or 2.5 in the range.
    track.GetTransform().SetSizeDelta({40, 400});
    slider.direction = SliderDirection::BottomToTop;
    Down({120, 600 + 300});  // a quarter up from the bottom
    EXPECT_FLOAT_EQ(slider.Value(), 2.5f);
    EXPECT_FLOAT_EQ(fill.GetTransform().AnchorMax().y, 0.25f);
}

}  // namespace
}  // namespace engine::test
