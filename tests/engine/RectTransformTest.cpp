/*
 * Checks how anchors, pivot, anchored position and size delta turn into a rectangle in output
 * pixels. The parameterised cases place a root object on a 1000 x 800 screen; the other tests put
 * a child under a 400 x 200 parent to cover nesting, scale, rotation and the way back from the
 * screen to local space. Positions go in y-up and rectangles come out y-down from their top-left
 * corner.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine::test {
namespace {

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;  // output pixels inside a 1000 x 800 screen
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public testing::TestWithParam<LayoutCase> {
protected:
    Engine engine;
};

TEST_P(Layout, PlacesTheRectangleInOutputPixels) {
    const auto& c = GetParam();
    engine.SetScreenSize({1000, 800});
    auto& o = engine.ActiveScene().CreateObject("O");
    auto& rt = o.GetTransform();
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.position);
    rt.SetSizeDelta(c.sizeDelta);
    // In bottom_left_corner the box covers 20 to 70 above the bottom, so its top is 800 - 70 =
    // 730. In full_stretch_with_margins the size is 1000 - 20 by 800 - 40, centred, which leaves
    // margins of 10 and 20.
    EXPECT_EQ(rt.WorldRect(), c.expected);
}

// Local values are y-up: anchor (0,0) is the bottom-left corner and +y moves up.
INSTANTIATE_TEST_SUITE_P(
    Anchors, Layout,
    testing::Values(
        LayoutCase{"centre_point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 375, 100, 50}},
        LayoutCase{"centre_moved_up_right",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {100, 100},
                   {100, 50},
                   {550, 275, 100, 50}},
        LayoutCase{"bottom_left_corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 730, 100, 50}},
        LayoutCase{"top_right_corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {890, 10, 100, 50}},
        LayoutCase{"full_stretch_with_margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 980, 760}},
        LayoutCase{"top_bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 0, 1000, 100}},
        LayoutCase{"left_column_half_height", {0, 0.25f}, {0, 0.75f}, {0, 0.5f}, {5, 0}, {200, 0}, {5, 200, 200, 400}}),
    [](const auto& info) { return std::string(info.param.name); });

class Transforms : public testing::Test {
protected:
    Engine engine;
    GameObject& parent = engine.ActiveScene().CreateObject("Parent");
    GameObject& child = parent.AddChild("Child");
    void SetUp() override {
        engine.SetScreenSize({1000, 800});
        parent.GetTransform().SetSizeDelta({400, 200});
        child.GetTransform().SetSizeDelta({100, 100});
    }
};

TEST_F(Transforms, ChildAnchorsFollowTheParentRectangle) {
    auto& rt = child.GetTransform();
    rt.SetAnchors({0, 0}, {1, 0});  // stretched along the parent's bottom edge
    rt.SetPivot({0.5f, 0});
    rt.SetSizeDelta({-40, 30});
    // The x anchors span the parent, so the width is 400 - 40; the y anchors coincide, so the
    // height is the size delta alone.
    EXPECT_EQ(rt.Size(), (Vec2{360, 30}));
    // The parent covers x 300 to 700 and y 300 to 500, and the child stands on its bottom edge:
    // top 500 - 30 = 470.
    EXPECT_EQ(rt.WorldRect(), (Rect{320, 470, 360, 30}));
    rt.SetSize({100, 30});
    // SetSize works back to the delta that gives the wanted size: 100 - 400 = -300.
    EXPECT_EQ(rt.SizeDelta(), (Vec2{-300, 30}));
}

TEST_F(Transforms, ScaleAndRotationCarryDownTheTree) {
    parent.GetTransform().SetLocalScale(2);
    child.GetTransform().SetAnchoredPosition({50, 0});
    // The 50 units are scaled by the parent, so the child sits 100 pixels right of the centre at
    // 500.
    EXPECT_EQ(child.GetTransform().WorldPosition(), (Vec2{600, 400}));
    EXPECT_EQ(child.GetTransform().WorldScale(), (Vec2{2, 2}));
    EXPECT_EQ(child.GetTransform().WorldRect(), (Rect{500, 300, 200, 200}));

    parent.GetTransform().SetLocalScale(1);
    parent.GetTransform().SetLocalRotation(90);  // counter-clockwise: +x now points up the screen
    Vec2 p = child.GetTransform().WorldPosition();
    EXPECT_NEAR(p.x, 500, 1e-3);
    EXPECT_NEAR(p.y, 350, 1e-3);
    EXPECT_NEAR(child.GetTransform().WorldRotation(), 90, 1e-4);
}

TEST_F(Transforms, HitTestsAndWorldPositionsRoundTripThroughRotation) {
    auto& rt = child.GetTransform();
    rt.SetSizeDelta({200, 20});
    rt.SetLocalRotation(90);  // a vertical bar 20 wide, 200 tall at the centre
    // 80 pixels above the centre: inside the turned bar, but outside it if the rotation were
    // ignored.
    EXPECT_TRUE(rt.ContainsWorldPoint({505, 320}));
    // 60 pixels to the right: the unturned bar would contain it.
    EXPECT_FALSE(rt.ContainsWorldPoint({560, 400}));
    Vec2 local = rt.WorldToLocal({500, 300});
    // The point lies 100 pixels above the pivot, which is along the bar's own +x axis after the
    // quarter turn.
    EXPECT_NEAR(local.x, 100, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    rt.SetWorldPosition({300, 100});
    Vec2 back = rt.WorldPosition();
    EXPECT_NEAR(back.x, 300, 1e-3);
    EXPECT_NEAR(back.y, 100, 1e-3);
}

}  // namespace
}  // namespace engine::test
