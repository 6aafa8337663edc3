/*
 * Checks which object a touch reaches when images overlap. Canvas sorting order is compared first,
 * then drawing order within a canvas, and a nested canvas can take an order of its own. The
 * parameterised cases each switch off one thing that makes the upper image touchable and expect
 * the lower one to be hit instead. The last tests cover transparent and rotated images.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"

namespace engine::test {
namespace {

// Two overlapping 200 x 200 images at the top-left of the screen, one per canvas.
class Raycasts : public UiTest {
protected:
    GameObject* Hit(Vec2 p = {50, 50}) { return events->TopmostObject(p); }
};

TEST_F(Raycasts, AHigherCanvasIsHitOverALowerOne) {
    auto& high = MakeCanvas("High", 5);  // made first: the order decides, not the tree
    auto& low = MakeCanvas("Low", 0);
    auto& top = AddImage(high, "Top", {0, 0, 200, 200});
    AddImage(low, "Bottom", {0, 0, 200, 200});
    EXPECT_EQ(Hit(), &top.GetGameObject());
    // Moves High below Low's order of 0. Top is still under the point, so RaycastAll lists it
    // second, topmost first.
    high.GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(Hit()->Name(), "Bottom");
    auto hits = events->RaycastAll({50, 50});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].object, &top.GetGameObject());
}

TEST_F(Raycasts, WithinACanvasTheLaterDrawnIsOnTop) {
    auto& canvas = MakeCanvas("Canvas");
    auto& first = AddImage(canvas, "First", {0, 0, 200, 200});
    AddImage(first.GetGameObject(), "Child", {0, 0, 100, 100});
    AddImage(canvas, "Second", {0, 0, 200, 200});
    EXPECT_EQ(Hit()->Name(), "Second");
    // The first sibling is drawn first, so Second drops below First and its child. Child covers
    // only 100 x 100, which is why (150, 150) reaches First.
    canvas.Find("Second")->SetAsFirstSibling();
    EXPECT_EQ(Hit()->Name(), "Child");
    EXPECT_EQ(Hit({150, 150})->Name(), "First");
    // Outside the images nothing is hit; the canvas alone does not count.
    EXPECT_EQ(Hit({250, 250}), nullptr);
}

TEST_F(Raycasts, ANestedCanvasWithOverrideSortingIsHitInItsOwnOrder) {
    auto& back = MakeCanvas("Back", 0);
    auto& front = MakeCanvas("Front", 5);
    AddImage(front, "FrontImage", {0, 0, 200, 200});
    auto& lifted = Place(back, "Lifted", {0, 0, 200, 200});
    lifted.AddComponent<Canvas>().SetOverrideSorting(true);
    // The parent canvas has order 0, so only the override lets order 10 put this layer above
    // Front's 5.
    lifted.GetComponent<Canvas>()->SetSortingOrder(10);
    AddImage(lifted, "LiftedImage", {0, 0, 200, 200});
    // Without a raycaster of its own the lifted layer takes no touches.
    EXPECT_EQ(Hit()->Name(), "FrontImage");
    lifted.AddComponent<GraphicRaycaster>();
    EXPECT_EQ(Hit()->Name(), "LiftedImage");
}

// The change receives the upper canvas and its image, and must be enough by itself to let a touch
// through. The name becomes part of the test's name, where gtest accepts only letters, digits and
// underscores.
struct PassCase {
    const char* name;
    void (*change)(GameObject& topCanvas, Image& top);
};

class LetsTouchesThrough : public Raycasts, public testing::WithParamInterface<PassCase> {};

TEST_P(LetsTouchesThrough, TheLowerImageIsHit) {
    auto& high = MakeCanvas("High", 5);
    auto& low = MakeCanvas("Low", 0);
    auto& top = AddImage(high, "Top", {0, 0, 200, 200});
    AddImage(low, "Bottom", {0, 0, 200, 200});
    // Proves that Top blocked the point beforehand, so the change alone explains the new hit.
    ASSERT_EQ(Hit()->Name(), "Top");
    GetParam().change(high, top);
    EXPECT_EQ(Hit()->Name(), "Bottom");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LetsTouchesThrough,
    testing::Values(PassCase{"not_a_raycast_target", [](GameObject&, Image& top) { top.raycastTarget = false; }},
                    PassCase{"group_does_not_block",
                             [](GameObject& c, Image&) { c.AddComponent<CanvasGroup>().blocksRaycasts = false; }},
                    PassCase{"object_inactive", [](GameObject&, Image& top) { top.GetGameObject().SetActive(false); }},
                    PassCase{"parent_inactive", [](GameObject& c, Image&) { c.SetActive(false); }},
                    PassCase{"image_disabled", [](GameObject&, Image& top) { top.SetEnabled(false); }},
                    PassCase{"no_raycaster",
                             [](GameObject& c, Image&) { c.GetComponent<GraphicRaycaster>()->SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Raycasts, AnInvisibleImageStillBlocks) {
    auto& high = MakeCanvas("High", 5);
    auto& low = MakeCanvas("Low", 0);
    auto& top = AddImage(high, "Top", {0, 0, 200, 200});
    AddImage(low, "Bottom", {0, 0, 200, 200});
    top.SetAlpha(0);
    // Both the image and its group are fully transparent. Alpha plays no part in hit testing,
    // unlike blocksRaycasts.
    high.AddComponent<CanvasGroup>().SetAlpha(0);
    EXPECT_EQ(Hit()->Name(), "Top");
}

TEST_F(Raycasts, ARotatedImageIsHitWhereItIsDrawn) {
    auto& canvas = MakeCanvas("Canvas");
    auto& bar = AddImage(canvas, "Bar", {100, 100, 200, 20});
    bar.GetTransform().SetPivot({0.5f, 0.5f});
    // Anchored y points up, so this puts the bar's centre at (300, 300) on screen, covering x 200
    // to 400 and y 290 to 310.
    bar.GetTransform().SetAnchoredPosition({300, -300});
    EXPECT_EQ(Hit({380, 300}), &bar.GetGameObject());
    // A quarter turn about the centre swaps the extents to x 290 to 310 and y 200 to 400, so the
    // two points trade results.
    bar.GetTransform().SetLocalRotation(90);
    EXPECT_EQ(Hit({380, 300}), nullptr);
    EXPECT_EQ(Hit({300, 380}), &bar.GetGameObject());
}

}  // namespace
}  // namespace engine::test
