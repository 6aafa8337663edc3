/*
 * Checks what a Render call visits, in which order and with which alpha, and when queued input
 * reaches its handlers. A drawing component logs the object name with its alpha before the
 * children and a slash with the name after them, so the log reads as a walk of the tree. Rendering
 * goes to a fake renderer, whose size the engine takes over as its screen size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Probe.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputHandler.h"
#include "engine/RenderContext.h"
#include "tests/kit/FakeRenderer.h"

namespace engine::test {
namespace {

class Drawn : public Component {
public:
    explicit Drawn(Log& log) : _log(log) {}

protected:
    void OnRender(RenderContext& ctx) override {
        char alpha[16];
        // Two decimals give the alpha a fixed text form that the expected logs can match exactly.
        std::snprintf(alpha, sizeof alpha, "%.2f", ctx.alpha);
        _log.push_back(GetGameObject().Name() + "@" + alpha);
    }
    void OnRenderAfterChildren(RenderContext&) override { _log.push_back("/" + GetGameObject().Name()); }

private:
    Log& _log;
};

class Drawing : public testing::Test {
protected:
    Log log;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    testkit::FakeRenderer renderer{{1000, 800}};  // the draw hooks below write into the log
    // A null parent makes a root in the active scene. The drawing component comes with the node,
    // so each visited node leaves its two entries.
    GameObject& Node(GameObject* parent, const std::string& name) {
        auto& o = parent ? parent->AddChild(name) : engine.ActiveScene().CreateObject(name);
        o.AddComponent<Drawn>(log);
        return o;
    }
};

TEST_F(Drawing, WalksTheTreeWithHooksAroundTheChildren) {
    auto& root = Node(nullptr, "Root");
    auto& a = Node(&root, "A");
    Node(&a, "A1");
    // B is inactive as an object, while C is active with its drawing component disabled; neither
    // may leave an entry, before or after children.
    Node(&root, "B").SetActive(false);
    Node(&root, "C").GetComponent<Drawn>()->SetEnabled(false);
    engine.Render(renderer);
    EXPECT_EQ(log, (Log{"Root@1.00", "A@1.00", "A1@1.00", "/A1", "/A", "/Root"}));
    EXPECT_EQ(renderer.frames, 1);
    // No test code set this size; it came from the renderer.
    EXPECT_EQ(engine.ScreenSize(), (Vec2{1000, 800}));
    EXPECT_EQ(engine.LastRenderer(), &renderer);
}

TEST_F(Drawing, RootsFollowSortingOrderAndOverridesAreLiftedOut) {
    auto& popups = Node(nullptr, "Popups");
    // Popups is created first but drawn after Scene and Services, so the sorting order outranks
    // creation order among roots.
    popups.SetSortingOrder(10, false);
    auto& scene = Node(nullptr, "Scene");
    auto& counters = Node(&scene, "Counters");
    counters.SetSortingOrder(11, true);  // drawn above the popups though it lives in the scene
    Node(&scene, "Board");
    auto& kept = Node(nullptr, "Services");
    engine.DontDestroyOnLoad(kept);
    engine.Render(renderer);
    EXPECT_EQ(log, (Log{"Scene@1.00", "Board@1.00", "/Board", "/Scene", "Services@1.00", "/Services", "Popups@1.00",
                        "/Popups", "Counters@1.00", "/Counters"}));
}

TEST_F(Drawing, RenderAlphaMultipliesDownTheTreeAndIntoLiftedObjects) {
    auto& group = Node(nullptr, "Group");
    group.SetRenderAlpha(0.5f);
    auto& inner = Node(&group, "Inner");
    inner.SetRenderAlpha(0.5f);
    auto& lifted = Node(&inner, "Lifted");
    lifted.SetSortingOrder(1, true);
    engine.Render(renderer);
    // Inner has 0.5 x 0.5 = 0.25. Lifted sets no alpha and is drawn after its ancestors have
    // closed, yet still carries their product.
    EXPECT_EQ(log, (Log{"Group@0.50", "Inner@0.25", "/Inner", "/Group", "Lifted@0.25", "/Lifted"}));
    RenderContext ctx{renderer, &lifted, 0.25f};
    // Tint scales the alpha channel alone: 200 x 0.25 = 50.
    EXPECT_EQ(ctx.Tint({10, 20, 30, 200}), (Color{10, 20, 30, 50}));
}

class Recorder : public InputHandler {
public:
    void OnPointer(const PointerEvent& e) override { pointers.push_back(e); }
    void OnKey(const KeyEvent& e) override { keys.push_back(e.key); }
    std::vector<PointerEvent> pointers;
    std::vector<KeyCode> keys;
};

TEST_F(Drawing, InputIsHandedOutAtTheStartOfTheNextTick) {
    Recorder recorder;
    engine.AddInputHandler(recorder);
    engine.PushPointer({PointerPhase::Down, 0, {10, 20}});
    engine.PushPointer({PointerPhase::Up, 0, {10, 20}});
    engine.PushKey({KeyCode::Back, true});
    // Pushing only queues the event; the handler hears nothing until the tick.
    EXPECT_TRUE(recorder.pointers.empty());
    engine.Tick(0.02f);
    ASSERT_EQ(recorder.pointers.size(), 2u);
    EXPECT_EQ(recorder.pointers[1].phase, PointerPhase::Up);
    EXPECT_EQ(recorder.keys, std::vector<KeyCode>{KeyCode::Back});
    EXPECT_TRUE(engine.KeyWentDown(KeyCode::Back));
    engine.Tick(0.02f);
    // The went-down state lasts for the one tick that took the press.
    EXPECT_FALSE(engine.KeyWentDown(KeyCode::Back));
    // The recorder is a local and dies before the fixture's engine, so it has to be taken out here
    // as well as tested for silence afterwards.
    engine.RemoveInputHandler(recorder);
    engine.PushPointer({PointerPhase::Down, 1, {0, 0}});
    engine.Tick(0.02f);
    EXPECT_EQ(recorder.pointers.size(), 2u);
}

}  // namespace
}  // namespace engine::test
