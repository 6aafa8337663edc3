#include "UiFixture.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine::test {
namespace {

// A 400 x 600 viewport at (100, 100) over a 400 x 2000 content, scrolling vertically: the
// content's y runs from 0 (top shown) to 1400 (bottom shown).
class Scrolling : public UiTest {
protected:
    GameObject& canvas = MakeCanvas("Canvas");
    Image& view = AddImage(canvas, "Scroll", {100, 100, 400, 600});
    ScrollRect& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    GameObject& content = Place(view.GetGameObject(), "Content", {0, 0, 400, 2000});
    std::vector<Vec2> changes;

    Scrolling() {
        view.GetGameObject().AddComponent<RectMask2D>();
        scroll.content = &content;
        scroll.horizontal = false;
        scroll.onValueChanged.Subscribe(this, "log", [this](Object&, const ScrollChanged& e) {
            changes.push_back(e.normalizedPosition);
        });
        Frame();
    }
    float Y() const { return content.GetTransform().AnchoredPosition().y; }
    static constexpr Vec2 middle{300, 400};
};

TEST_F(Scrolling, DraggingMovesTheContentWithTheFinger) {
    Swipe(middle, middle + Vec2{60, -200}, 5, false);
    EXPECT_FLOAT_EQ(Y(), 200);
    EXPECT_FLOAT_EQ(content.GetTransform().AnchoredPosition().x, 0);  // not a horizontal view
    EXPECT_TRUE(scroll.IsDragging());
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1200.0f / 1400, 1e-4f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 1200.0f / 1400, 1e-4f);
    Up(middle + Vec2{60, -200});
    EXPECT_FALSE(scroll.IsDragging());
}

TEST_F(Scrolling, InertiaGlidesAndDecaysAfterRelease) {
    Swipe(middle, middle + Vec2{0, -200}, 5);
    float y = Y();
    float v = scroll.Velocity().y;
    ASSERT_GT(v, 500);  // 40 pixels a frame for five frames, upwards
    const float dt = 0.02f;
    for (int frame = 0; frame < 100; ++frame) {
        Frame();
        v *= std::pow(scroll.decelerationRate, dt);
        if (std::abs(v) < 1) v = 0;
        y += v * dt;
        ASSERT_NEAR(Y(), y, 0.01f) << "frame " << frame;
        ASSERT_NEAR(scroll.Velocity().y, v, 0.01f) << "frame " << frame;
    }
    scroll.StopMovement();
    float stopped = Y();
    Frame();
    EXPECT_EQ(Y(), stopped);
}

TEST_F(Scrolling, ATouchStopsTheGlide) {
    Swipe(middle, middle + Vec2{0, -200}, 5);
    Frame();
    Down(middle);
    EXPECT_EQ(scroll.Velocity(), (Vec2{0, 0}));
    float held = Y();
    Frame();
    EXPECT_EQ(Y(), held);
}

TEST_F(Scrolling, ElasticEndsStretchAndSpringBack) {
    Swipe(middle, middle + Vec2{0, 200}, 4, false);  // pulling down past the top
    // 200 past the end follows only (1 - 1 / (200 * 0.55 / 600 + 1)) * 600 of it.
    float pulled = (1 - 1 / (200 * 0.55f / 600 + 1)) * 600;
    EXPECT_NEAR(Y(), -pulled, 0.01f);
    Up(middle + Vec2{0, 200});
    // The finger's speed carries on a little, then the spring settles on the end without
    // passing it, in about a second.
    for (int frame = 0; frame < 50; ++frame) {
        Frame();
        ASSERT_LE(Y(), 0);
        ASSERT_GT(Y(), -200);
    }
    EXPECT_NEAR(Y(), 0, 0.5f);
    EXPECT_EQ(scroll.Velocity().y, 0);
}

TEST_F(Scrolling, ClampedNeverLeavesTheBounds) {
    scroll.movementType = ScrollRect::MovementType::Clamped;
    Swipe(middle, middle + Vec2{0, 200}, 4, false);
    EXPECT_EQ(Y(), 0);
    Up(middle + Vec2{0, 200});
    // A hard fling towards the bottom end.
    Swipe({300, 650}, {300, 150}, 2);
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_GE(Y(), -0.01f);
        ASSERT_LE(Y(), 1400.01f);
        Frame();
    }
    EXPECT_NEAR(Y(), 1400, 0.01f);
}

TEST_F(Scrolling, AViewHiddenMidDragSpringsBackOnceShownAgain) {
    Swipe(middle, middle + Vec2{0, 200}, 4, false);  // overscrolled past the top
    view.GetGameObject().SetActive(false);
    Up(middle + Vec2{0, 200});
    view.GetGameObject().SetActive(true);
    EXPECT_FALSE(scroll.IsDragging());
    engine.StepSeconds(1);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(Scrolling, NormalizedPositionMovesTheContent) {
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Y(), 1400);
    scroll.SetNormalizedPosition({0, 0.25f});
    EXPECT_FLOAT_EQ(Y(), 1050);
    changes.clear();
    Frame();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes[0].y, 0.25f);
    Frame();
    EXPECT_EQ(changes.size(), 1u);  // raised only on a change
}

TEST_F(Scrolling, AButtonInTheContentClicksOnATapButNotOnADrag) {
    auto& row = AddImage(content, "Row", {0, 200, 400, 100});
    auto& button = row.GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Subscribe(this, "count", [&](Object&, const ButtonClick&) { ++clicks; });
    Tap({300, 350});
    EXPECT_EQ(clicks, 1);
    Swipe({300, 350}, {300, 250}, 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(Y(), 99);
}

TEST_F(Scrolling, TheWheelScrollsThroughTheEventSystem) {
    scroll.movementType = ScrollRect::MovementType::Clamped;
    events->Scroll(middle, {0, 120});
    EXPECT_FLOAT_EQ(Y(), 120);
    events->Scroll(middle, {0, -500});
    EXPECT_FLOAT_EQ(Y(), 0);
    // The same turn as the platform reports it, through the frame's input queue.
    engine.PushPointer({PointerPhase::Scroll, 0, middle, {0, 60}});
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(Y(), 60);
}

}  // namespace
}  // namespace engine::test
