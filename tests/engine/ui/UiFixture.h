#pragma once
// A fixture with one engine, a 720 x 1280
// screen and an event system, with helpers to build canvases and to touch the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/kit/FakeRenderer.h"

namespace engine::test {

using testkit::DrawCall;
using testkit::FakeRenderer;

inline Sprite TestSprite(Rect rect, SpriteBorders borders = {}) { return Sprite{3, rect, borders, 1}; }

class UiTest : public testing::Test {
protected:
    UiTest() {
        engine.SetScreenSize(renderer.size);
        Text::SetMeasureRenderer(&renderer);
        events = &engine.PersistentScene().CreateObject("EventSystem").AddComponent<EventSystem>();
    }
    ~UiTest() override { Text::SetMeasureRenderer(nullptr); }

    // A root canvas scaled from the 720 x 1280 reference, hit by touches.
    GameObject& MakeCanvas(const std::string& name, int order = 0) {
        auto& o = engine.ActiveScene().CreateObject(name);
        o.AddComponent<Canvas>().SetSortingOrder(order);
        o.AddComponent<CanvasScaler>();
        o.AddComponent<GraphicRaycaster>();
        return o;
    }

    // A child at a rectangle given in the parent's units from its top-left corner (y down).
    static GameObject& Place(GameObject& parent, const std::string& name, Rect r) {
        auto& o = parent.AddChild(name);
        auto& t = o.GetTransform();
        t.SetAnchors({0, 1}, {0, 1});
        t.SetPivot({0, 1});
        t.SetAnchoredPosition({r.x, -r.y});
        t.SetSizeDelta({r.w, r.h});
        return o;
    }

    static Image& AddImage(GameObject& parent, const std::string& name, Rect r) {
        return Place(parent, name, r).AddComponent<Image>();
    }

    void Frame() { engine.StepFrames(1); }
    void Draw() { engine.Render(renderer); }
    void Down(Vec2 p, int pointer = 0) {
        engine.PushPointer({PointerPhase::Down, pointer, p});
        Frame();
    }
    void Move(Vec2 p, int pointer = 0) {
        engine.PushPointer({PointerPhase::Move, pointer, p});
        Frame();
    }
    void Up(Vec2 p, int pointer = 0) {
        engine.PushPointer({PointerPhase::Up, pointer, p});
        Frame();
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    // Down at `from`, then moves in `steps` frames to `to`, and up there.
    void Swipe(Vec2 from, Vec2 to, int steps = 5, bool release = true) {
        Down(from);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (float(i) / steps));
        if (release) Up(to);
    }

    FakeRenderer renderer;
    Engine engine;
    EventSystem* events = nullptr;
};

inline void ExpectRectNear(Rect actual, Rect expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.h, expected.h, tolerance);
}

}  // namespace engine::test
