/*
 * Checks how the layout components place and size real UI objects. Tests build a canvas, add a
 * group and its children, run Frame() so the layout is applied, then compare world rectangles with
 * sums worked out by hand. Fields changed afterwards show up only once another Frame() has run.
 * The fitter tests go the other way, from the children or the text to the size of the object
 * itself.
 */
#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::test {
namespace {

class LayoutGroups : public UiTest {
protected:
    GameObject& canvas = MakeCanvas("Canvas");

    // Starts at 10 x 10, so a result that matches the preferred size must have come from the
    // layout and not from the placement.
    static GameObject& Item(GameObject& parent, const std::string& name, float preferredWidth, float preferredHeight) {
        auto& o = Place(parent, name, {0, 0, 10, 10});
        auto& e = o.AddComponent<LayoutElement>();
        e.preferredWidth = preferredWidth;
        e.preferredHeight = preferredHeight;
        return o;
    }
    static Rect At(GameObject& o) { return o.GetTransform().WorldRect(); }
};

TEST_F(LayoutGroups, VerticalGroupStacksChildrenInsideItsPadding) {
    auto& group = Place(canvas, "Group", {0, 0, 400, 600});
    auto& v = group.AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: 400 - 10 - 20 leaves the 370 width, and the first
    // child starts at y 30.
    v.padding = {10, 20, 30, 40};
    v.spacing = 5;
    v.childForceExpandHeight = false;
    auto& a = Item(group, "A", 50, 100);
    auto& b = Item(group, "B", 50, 50);
    auto& c = Item(group, "C", 50, 80);
    Frame();
    // Widths fill the inner 370 (force expand); heights are the preferred ones from the top.
    ExpectRectNear(At(a), {10, 30, 370, 100});
    // 30 of top padding + 100 for A + 5 of spacing = 135; C follows at 135 + 50 + 5 = 190.
    ExpectRectNear(At(b), {10, 135, 370, 50});
    ExpectRectNear(At(c), {10, 190, 370, 80});

    // The inner height is 600 - 30 - 40 = 530 and the content takes 100 + 50 + 80 + 2 * 5 = 240,
    // which leaves 290. A therefore starts at 30 + 290 = 320.
    v.childAlignment = TextAnchor::LowerLeft;  // the 290 left over goes above
    Frame();
    ExpectRectNear(At(a), {10, 320, 370, 100});

    v.childForceExpandHeight = true;  // ...or is shared out evenly
    Frame();
    ExpectRectNear(At(a), {10, 30, 370, 100 + 290.0f / 3}, 0.02f);
    // A and B each take their preferred height, a third of the 290 and one spacing before C
    // starts. The wider tolerance absorbs the rounding of the thirds.
    ExpectRectNear(At(c), {10, 30 + 2 * (290.0f / 3 + 5) + 150, 370, 80 + 290.0f / 3}, 0.02f);
}

TEST_F(LayoutGroups, HorizontalGroupWithoutSizeControlAlignsChildrenAsTheyAre) {
    auto& group = Place(canvas, "Group", {0, 0, 600, 200});
    auto& h = group.AddComponent<HorizontalLayoutGroup>();
    h.spacing = 10;
    // With control and expansion both off, the group only positions children; they keep the sizes
    // given to Place.
    h.childControlWidth = h.childControlHeight = false;
    h.childForceExpandWidth = h.childForceExpandHeight = false;
    h.childAlignment = TextAnchor::MiddleCenter;
    auto& a = Place(group, "A", {0, 0, 100, 50});
    // At 999 wide, this would visibly shift the others if an inactive child were still counted.
    auto& hidden = Place(group, "Hidden", {0, 0, 999, 999});
    hidden.SetActive(false);
    auto& b = Place(group, "B", {0, 0, 150, 80});
    auto& ignored = Place(group, "Ignored", {5, 5, 20, 20});
    // An ignored child keeps its own rectangle and adds neither width nor spacing to the centred
    // content.
    ignored.AddComponent<LayoutElement>().ignoreLayout = true;
    Frame();
    // 260 of content centred in 600; each child centred across the 200.
    ExpectRectNear(At(a), {170, 75, 100, 50});
    // The content is 100 + 10 + 150 = 260, so A starts at (600 - 260) / 2 = 170 and B at 170 + 100
    // + 10 = 280. Across, B sits at (200 - 80) / 2 = 60.
    ExpectRectNear(At(b), {280, 60, 150, 80});
    ExpectRectNear(At(ignored), {5, 5, 20, 20});
}

TEST_F(LayoutGroups, GridFillsRowsOfFixedColumns) {
    auto& group = Place(canvas, "Grid", {0, 0, 400, 400});
    auto& g = group.AddComponent<GridLayoutGroup>();
    g.cellSize = {100, 80};
    g.spacing = {10, 20};
    g.padding = {5, 0, 7, 0};
    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 3;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&Place(group, "Cell" + std::to_string(i), {0, 0, 1, 1}));
    Frame();
    // The step between cells is cell plus spacing, 110 across and 100 down. Cell 4 is in column 1
    // of row 1, at (115, 107); its 1 x 1 placement is replaced by the cell size.
    for (int i = 0; i < 5; ++i) ExpectRectNear(At(*cells[i]), {5.0f + 110 * (i % 3), 7.0f + 100 * (i / 3), 100, 80});
    // Axis 0 is the width, 325 here, and axis 1 the height, 187 for the two rows that five cells
    // need.
    EXPECT_FLOAT_EQ(g.PreferredSize(0), 5 + 3 * 100 + 2 * 10);
    EXPECT_FLOAT_EQ(g.PreferredSize(1), 7 + 2 * 80 + 20);

    g.startAxis = GridLayoutGroup::Axis::Vertical;  // 3 columns of 2 rows, filled down first
    g.childAlignment = TextAnchor::MiddleCenter;
    Frame();
    // 320 x 180 of cells centred in what the padding leaves.
    float x0 = 5 + (400 - 5 - 320) * 0.5f, y0 = 7 + (400 - 7 - 180) * 0.5f;
    // Filling downwards puts cell 1 below cell 0 and starts the second column with cell 2. The
    // block's corner is at (42.5, 113.5).
    ExpectRectNear(At(*cells[1]), {x0, y0 + 100, 100, 80});
    ExpectRectNear(At(*cells[2]), {x0 + 110, y0, 100, 80});
}

TEST_F(LayoutGroups, ContentSizeFitterGrowsAGroupToItsChildren) {
    auto& list = Place(canvas, "List", {0, 0, 300, 10});
    auto& v = list.AddComponent<VerticalLayoutGroup>();
    v.padding = {0, 0, 8, 12};
    v.spacing = 4;
    v.childForceExpandHeight = false;
    list.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The preferred width is 0, yet the rows come out 300 wide because width expansion is left on.
    for (int i = 0; i < 4; ++i) Item(list, "Row" + std::to_string(i), 0, 50);
    Frame();
    EXPECT_FLOAT_EQ(list.GetTransform().Size().y, 8 + 4 * 50 + 3 * 4 + 12);
    EXPECT_FLOAT_EQ(list.GetTransform().Size().x, 300);  // unconstrained axis stays
    // Each earlier row takes 50 + 4 = 54, so the fourth starts at 8 + 162 = 170.
    ExpectRectNear(At(list.Child(3)), {0, 8 + 3 * 54, 300, 50});

    // Hiding a row removes its height and one spacing, so the list shrinks from 232 to 178.
    list.Child(0).SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(list.GetTransform().Size().y, 8 + 3 * 50 + 2 * 4 + 12);
}

TEST_F(LayoutGroups, ContentSizeFitterSizesTextToItsMeasure) {
    auto& label = Place(canvas, "Label", {0, 0, 10, 10});
    auto& text = label.AddComponent<Text>();
    text.fontSize = 20;
    text.text = "twelve chars";
    auto& fit = label.AddComponent<ContentSizeFitter>();
    fit.horizontalFit = fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Frame();
    EXPECT_FLOAT_EQ(label.GetTransform().Size().x, 12 * 10);
    EXPECT_FLOAT_EQ(label.GetTransform().Size().y, 20);

    // With a fixed width, the height follows the wrapped lines: 4 words of 50 in 120 = 2 lines.
    fit.horizontalFit = ContentSizeFitter::FitMode::Unconstrained;
    // Two words and their space are 11 characters, 110 wide, and fit in 120; a third word would
    // need 170.
    label.GetTransform().SetSizeDelta({120, 10});
    text.text = "aaaaa bbbbb ccccc ddddd";
    Frame();
    EXPECT_FLOAT_EQ(label.GetTransform().Size().y, 40);
}

}  // namespace
}  // namespace engine::test
