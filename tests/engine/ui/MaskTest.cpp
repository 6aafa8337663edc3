/*
 * Checks that a rectangular mask limits both the drawing and the touches of its children. The
 * drawing tests read the recorded fill calls in tree order, with the clip and clip depth that were
 * active for each. The touch test asks the event system for the topmost object at points inside
 * and outside the mask.
 */
#include "UiFixture.h"

#include "engine/ui/RectMask2D.h"

namespace engine::test {
namespace {

// A 200 x 200 mask at (100, 100) over a child that reaches well outside it.
class Masks : public UiTest {
protected:
    GameObject& canvas = MakeCanvas("Canvas");
    Image& under = AddImage(canvas, "Under", {0, 0, 720, 1280});
    GameObject& masked = Place(canvas, "Mask", {100, 100, 200, 200});
    RectMask2D& mask = masked.AddComponent<RectMask2D>();
    // Relative to the mask, so it covers (50, 50) to (350, 350) on screen and sticks out 50 on
    // each side.
    Image& inside = AddImage(masked, "Inside", {-50, -50, 300, 300});
    Image& after = AddImage(canvas, "After", {0, 0, 50, 50});
};

TEST_F(Masks, ClipsTheDrawingOfItsChildrenOnly) {
    Draw();
    auto fills = renderer.Of(DrawCall::Kind::Fill);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].clipDepth, 0);  // Under
    EXPECT_EQ(fills[1].clipDepth, 1);  // Inside
    EXPECT_EQ(fills[1].clip, (Rect{100, 100, 200, 200}));
    EXPECT_EQ(fills[2].clipDepth, 0);  // After: the clip was popped
    EXPECT_EQ(renderer.unbalancedClips, 0);
}

TEST_F(Masks, NestedMasksPushInsideEachOther) {
    auto& inner = Place(masked, "Inner", {150, 150, 100, 100});
    inner.AddComponent<RectMask2D>();
    AddImage(inner, "Deep", {0, 0, 10, 10});
    Draw();
    auto fills = renderer.Of(DrawCall::Kind::Fill);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[2].clipDepth, 2);
    // Inner reaches to 350, past the outer mask's 300. The recorded clip is its own full
    // rectangle, and depth 2 shows that the outer clip is still in force.
    EXPECT_EQ(fills[2].clip, (Rect{250, 250, 100, 100}));
    EXPECT_EQ(renderer.unbalancedClips, 0);
}

TEST_F(Masks, TouchesOutsideTheMaskMissItsChildren) {
    EXPECT_EQ(events->TopmostObject({150, 150}), &inside.GetGameObject());
    EXPECT_EQ(events->TopmostObject({320, 320}), &under.GetGameObject());  // Inside is drawn there, but clipped
    mask.SetEnabled(false);
    EXPECT_EQ(events->TopmostObject({320, 320}), &inside.GetGameObject());
    Draw();
    EXPECT_EQ(renderer.Of(DrawCall::Kind::Fill)[1].clipDepth, 0);
}

}  // namespace
}  // namespace engine::test
