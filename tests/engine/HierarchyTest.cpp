/*
 * Tests the object tree: lookup by path, name and tag, sibling order, and moving objects between
 * parents. The tests share a small popup tree, one canvas holding a popup with two buttons, and
 * change it through activation, reordering or reparenting. Lookups from the engine see active
 * objects, while those from an object also reach inactive ones.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "tests/kit/LogCapture.h"

namespace engine::test {
namespace {

class Hierarchy : public testing::Test {
protected:
    Log log;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    GameObject& canvas = engine.ActiveScene().CreateObject("PopupCanvas");
    GameObject& popup = canvas.AddChild("PopupGameStart");
    GameObject& start = popup.AddChild("BtnStart");
    GameObject& close = popup.AddChild("BtnClose");
};

TEST_F(Hierarchy, FindsByNamePathFromTheSceneOrAnObject) {
    EXPECT_EQ(engine.Find("PopupCanvas/PopupGameStart/BtnStart"), &start);
    EXPECT_EQ(engine.Find("PopupCanvas"), &canvas);
    EXPECT_EQ(canvas.Find("PopupGameStart/BtnClose"), &close);
    EXPECT_EQ(engine.Find("PopupCanvas/PopupGameStart/BtnMissing"), nullptr);
    // A leading slash is accepted and changes nothing for a path that starts at a root.
    EXPECT_EQ(engine.Find("/PopupCanvas/PopupGameStart"), &popup);
    EXPECT_EQ(engine.Find("PopupGameStart/BtnStart"), nullptr);  // a path starts at a root
    EXPECT_EQ(engine.Find("BtnClose"), &close);                  // a bare name at any depth
    EXPECT_EQ(start.Path(), "PopupCanvas/PopupGameStart/BtnStart");
}

TEST_F(Hierarchy, SceneFindSkipsInactiveObjectsButObjectFindDoesNot) {
    popup.SetActive(false);
    EXPECT_EQ(engine.Find("PopupCanvas/PopupGameStart/BtnStart"), nullptr);
    EXPECT_EQ(canvas.Find("PopupGameStart/BtnStart"), &start);
    EXPECT_FALSE(start.ActiveInHierarchy());
    // start's own flag is untouched by its parent's, so it becomes active again together with
    // popup.
    EXPECT_TRUE(start.ActiveSelf());
}

TEST_F(Hierarchy, SameNamesResolveToTheFirstActiveOne) {
    auto& second = canvas.AddChild("PopupGameStart");
    auto& secondStart = second.AddChild("BtnStart");
    EXPECT_EQ(engine.Find("PopupCanvas/PopupGameStart/BtnStart"), &start);
    popup.SetActive(false);
    // The search does not stop at the first popup, now inactive, but goes on to its namesake.
    EXPECT_EQ(engine.Find("PopupCanvas/PopupGameStart/BtnStart"), &secondStart);
}

TEST_F(Hierarchy, FindsByTagFirstAndAllInTreeOrder) {
    start.SetTag("Button");
    close.SetTag("Button");
    auto& other = engine.ActiveScene().CreateObject("Other");
    other.SetTag("Button");
    auto& kept = engine.ActiveScene().CreateObject("Services");
    kept.SetTag("Button");
    engine.DontDestroyOnLoad(kept);
    EXPECT_EQ(engine.FindWithTag("Button"), &start);
    // Objects kept across scene loads come after those of the active scene.
    EXPECT_EQ(engine.FindAllWithTag("Button"), (std::vector<GameObject*>{&start, &close, &other, &kept}));
    close.SetActive(false);
    EXPECT_EQ(engine.FindAllWithTag("Button").size(), 3u);
    EXPECT_EQ(engine.FindWithTag("Nothing"), nullptr);
}

TEST_F(Hierarchy, SiblingOrderCanBeChanged) {
    auto& third = popup.AddChild("Third");
    EXPECT_EQ(third.SiblingIndex(), 2);
    // The order goes from start, close, third to third, start, close; then index 1 gives start,
    // third, close, and the last move gives third, close, start.
    third.SetAsFirstSibling();
    EXPECT_EQ(&popup.Child(0), &third);
    EXPECT_EQ(start.SiblingIndex(), 1);
    third.SetSiblingIndex(1);
    EXPECT_EQ(&popup.Child(1), &third);
    start.SetAsLastSibling();
    EXPECT_EQ(&popup.Child(2), &start);
}

TEST_F(Hierarchy, SetParentKeepsTheWorldPlaceOrTheLocalValues) {
    engine.SetScreenSize({1000, 800});
    popup.GetTransform().SetAnchoredPosition({100, 50});
    popup.GetTransform().SetLocalScale(2);
    start.GetTransform().SetAnchoredPosition({10, 10});
    Vec2 before = start.GetTransform().WorldPosition();
    start.SetParent(&canvas);
    EXPECT_EQ(start.Parent(), &canvas);
    EXPECT_EQ(start.GetTransform().WorldPosition(), before);
    // start had scale 1 under a popup of scale 2, so under the unscaled canvas it needs a local
    // scale of 2 to keep its size.
    EXPECT_EQ(start.GetTransform().LocalScale(), (Vec2{2, 2}));
    close.GetTransform().SetAnchoredPosition({10, 10});
    // With false the local values are kept as they are, so the place on screen may change.
    close.SetParent(&canvas, false);
    EXPECT_EQ(close.GetTransform().AnchoredPosition(), (Vec2{10, 10}));
    // A moved object joins at the end: popup is 0, start 1 and close 2.
    EXPECT_EQ(&canvas.Child(2), &close);
}

TEST_F(Hierarchy, ReparentingUnderADescendantIsRefused) {
    testkit::LogCapture capture;
    // start lies below canvas, so accepting this would close the tree into a loop. Both parents
    // must stay as they were.
    canvas.SetParent(&start);
    EXPECT_EQ(canvas.Parent(), nullptr);
    EXPECT_EQ(start.Parent(), &popup);
}

TEST_F(Hierarchy, MovingUnderAnInactiveParentDisablesAndBack) {
    start.AddComponent<Probe>(log, "Start");
    auto& hidden = engine.ActiveScene().CreateObject("Hidden");
    hidden.SetActive(false);
    start.SetParent(&hidden);
    start.SetParent(&popup);
    // Awake appears once although the object is enabled twice. Start is missing because no frame
    // is run.
    EXPECT_EQ(log, (Log{"Start.Awake", "Start.OnEnable", "Start.OnDisable", "Start.OnEnable"}));
}

}  // namespace
}  // namespace engine::test
