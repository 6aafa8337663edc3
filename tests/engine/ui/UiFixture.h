#pragma once
// A renderer that records what the UI draws, and a fixture with one engine, a 720 x 1280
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

namespace engine::test {

struct DrawCall {
    enum class Kind { Sprite, Fill, Text } kind = Kind::Sprite;
    Rect dst;             // sprite or fill rectangle; text: top-left and measured size
    Rect src;
    Color color;
    float rotation = 0;
    Vec2 pivot;
    std::string text;
    TextStyle style;
    int clipDepth = 0;    // clips pushed when it was drawn
    Rect clip;            // the innermost clip, when there is one
};

// Text measures are fixed: each byte is half the size wide, a line is the size tall.
class FakeRenderer final : public Renderer {
public:
    explicit FakeRenderer(Vec2 size = {720, 1280}) : size(size) {}

    Vec2 OutputSize() const override { return size; }
    int CreateTexture(int, int, const std::uint8_t*) override { return textures++; }
    bool RegisterFont(const std::string&, const std::string&) override { return true; }
    void BeginFrame(Color) override { calls.clear(); }
    void DrawSprite(const SpriteDraw& s) override {
        DrawCall& c = Record(DrawCall::Kind::Sprite, s.dst, s.tint);
        c.src = s.src;
        c.rotation = s.rotationDeg;
        c.pivot = s.pivot;
    }
    void FillRect(const Rect& r, Color c) override { Record(DrawCall::Kind::Fill, r, c); }
    Vec2 MeasureText(const TextStyle& style, std::string_view utf8) override {
        return {static_cast<float>(utf8.size()) * style.size * 0.5f, style.size};
    }
    void DrawText(const TextStyle& style, std::string_view utf8, Vec2 topLeft) override {
        Vec2 m = MeasureText(style, utf8);
        DrawCall& c = Record(DrawCall::Kind::Text, {topLeft.x, topLeft.y, m.x, m.y}, style.color);
        c.text = std::string(utf8);
        c.style = style;
    }
    void PushClip(const Rect& r) override { clips.push_back(r); }
    void PopClip() override { clips.pop_back(); }
    void EndFrame() override { unbalancedClips = static_cast<int>(clips.size()); }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }

    std::vector<DrawCall> Of(DrawCall::Kind kind) const {
        std::vector<DrawCall> out;
        for (const auto& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }

    Vec2 size;
    int textures = 0;
    std::vector<DrawCall> calls;
    std::vector<Rect> clips;
    int unbalancedClips = 0;

private:
    DrawCall& Record(DrawCall::Kind kind, Rect dst, Color color) {
        DrawCall& call = calls.emplace_back();
        call.kind = kind;
        call.dst = dst;
        call.color = color;
        call.clipDepth = static_cast<int>(clips.size());
        if (!clips.empty()) call.clip = clips.back();
        return call;
    }
};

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
    void Down(Vec2 p, int pointer = 0) { engine.PushPointer({PointerPhase::Down, pointer, p}); Frame(); }
    void Move(Vec2 p, int pointer = 0) { engine.PushPointer({PointerPhase::Move, pointer, p}); Frame(); }
    void Up(Vec2 p, int pointer = 0) { engine.PushPointer({PointerPhase::Up, pointer, p}); Frame(); }
    void Tap(Vec2 p) { Down(p); Up(p); }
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
