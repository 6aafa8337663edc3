/*
 * Checks a scrolling list that shows long data through a handful of reused rows. The fixture
 * builds a list of known size in a scene, gives it numbered items and moves it by pointer flings
 * or by direct jumps. After a move, the tests compare the rows' indices, data and positions with
 * what the scroll offset calls for. Sizes are round on purpose, with rows of 100 in a view of 550,
 * so expected offsets can be worked out by hand.
 */
#include <cmath>
#include <vector>

#include "UiTestKit.h"
#include "client/ui/DynamicScroll.h"
#include "engine/ui/Image.h"

namespace {

struct Item {
    int value = 0;
};

// Gives 1, 4, 7 for indices 0, 1, 2. No two indices share a value, so a reused row still holding
// another item's data is caught.
int ValueOf(int index) { return index * 3 + 1; }

std::vector<Item> Items(int count) {
    std::vector<Item> out(count);
    for (int i = 0; i < count; ++i) out[i].value = ValueOf(i);
    return out;
}

class Row final : public DynamicScrollItem<Item> {
public:
    // The base call comes first, so Refresh runs on a row already tied to its new index. Since
    // this calls Refresh too, the counter also rises when a row is given data, and tests must
    // compare it with an earlier reading.
    void SetData(const Item& newData, int newIndex, DynamicScroll<Item>* scroll) override {
        DynamicScrollItem::SetData(newData, newIndex, scroll);
        data = newData;
        Refresh();
    }
    void Refresh() override { ++refreshes; }

    Item data;
    int refreshes = 0;
};

class ItemList final : public DynamicScroll<Item> {};

// The size is captured by value because the builder runs later, when the list makes its rows. The
// list takes its line length from it.
engine::Template RowTemplate(engine::Vec2 size = {400, 100}) {
    return {"Row", [size](engine::GameObject& root) {
                root.GetTransform().SetSizeDelta(size);
                root.AddComponent<engine::Image>();
                root.AddComponent<Row>();
            }};
}

class ScrollList : public uitest::UiServices {
protected:
    // A vertical list whose viewport shows 5.5 rows of 100, one row per line.
    ScrollList() {
        auto& canvas = uitest::AddCanvas(engine.ActiveScene(), "UICanvas");
        auto& object = canvas.AddChild("List");
        object.GetTransform().SetSizeDelta({400, 550});
        object.AddComponent<engine::Image>().SetColor({0, 0, 0, 40});
        auto& content = object.AddChild("Content");
        list = &object.AddComponent<ItemList>();
        list->content = &content;
        list->scrollType = ScrollType::Vertical;
        list->contentCornerPos = ScrollContentPos::Up_Left;
        engine.StepFrames(1);
    }

    // Grows as the list moves towards its end. It reads y, so it serves vertical lists; the
    // horizontal test reads x itself, which runs negative.
    float Offset() const { return list->content.Get()->GetTransform().AnchoredPosition().y; }

    // Every row shows its own index's data at that index's place, the rows are consecutive, and
    // the first one in view is the line at the top of the viewport.
    void ExpectRowsRight() {
        const int count = list->DataCount();
        ASSERT_FALSE(list->items.empty());
        // The list makes no more rows than there are items: 3 items give 3 rows, 100 give the full
        // 7.
        EXPECT_EQ(static_cast<int>(list->items.size()), std::min(count, list->itemCountInContentRect));
        // Content holds the rows and nothing else, so this also catches a row left behind. A list
        // with an end element would not pass.
        EXPECT_EQ(list->content.Get()->ChildCount(), list->items.size());
        for (std::size_t i = 0; i < list->items.size(); ++i) {
            auto* row = static_cast<Row*>(list->items[i]);
            ASSERT_GE(row->index, 0);
            ASSERT_LT(row->index, count);
            EXPECT_EQ(row->data.value, ValueOf(row->index));
            EXPECT_EQ(row->GetTransform().AnchoredPosition(), list->GetItemPosition(row->index));
            // Consecutive indices in list order make the front row the lowest and the back row the
            // highest, which the last two checks rely on.
            if (i > 0) {
                EXPECT_EQ(row->index, list->items[i - 1]->index + 1);
            }
        }
        // Assumes lines of 100, one row in each, and a view of 550. At offset 250 the top line is
        // 2 and the last in view is ceil(800 / 100) - 1 = 7. The clamps keep both on real rows
        // while the list is pulled past either end.
        int topLine = std::clamp(static_cast<int>(std::floor(Offset() / 100)), 0, count - 1);
        int lastInView = std::clamp(static_cast<int>(std::ceil((Offset() + 550) / 100)) - 1, 0, count - 1);
        // Bounds and not equalities, because spare rows may lie outside the view on either side.
        EXPECT_LE(list->items.front()->index, topLine) << "offset " << Offset();
        EXPECT_GE(list->items.back()->index, lastInView) << "offset " << Offset();
    }

    // A finger flick across the list: `step` pixels per frame, upwards for a positive step.
    void Fling(float step, int frames = 6) {
        // With a step of 60 the finger travels 6 * 60 = 360, from y 700 up to 340. Press, moves
        // and release get a frame apiece, so the list sees a drag with a speed and not one jump.
        engine::Vec2 at{360, 700};
        engine.PushPointer({engine::PointerPhase::Down, 1, at});
        engine.StepFrames(1);
        for (int i = 0; i < frames; ++i) {
            at.y -= step;
            engine.PushPointer({engine::PointerPhase::Move, 1, at});
            engine.StepFrames(1);
        }
        engine.PushPointer({engine::PointerPhase::Up, 1, at});
        engine.StepFrames(1);
    }

    ItemList* list = nullptr;
    engine::Template rowTemplate = RowTemplate();
};

TEST_F(ScrollList, AHundredItemsUseSevenRowsAndTheEndShowsTheLastSeven) {
    list->SetScroll(Items(100), rowTemplate);
    // A view of 5.5 rows can touch seven at once: at offset 75 it spans 75 to 625, which is rows 0
    // to 6.
    EXPECT_EQ(list->itemCountInContentRect, 7);
    EXPECT_EQ(list->lineCount, 100);
    ExpectRowsRight();
    list->MoveScrollByIndex(99, false, 0, MoveScrollIndexType::Last);
    // The content is 100 * 100 = 10000 long, so the end lies at 9450. Rows 94 to 99 are in view
    // there, and the seventh row falls on 93 because nothing follows 99.
    EXPECT_FLOAT_EQ(Offset(), 100 * 100 - 550);
    std::vector<int> shown;
    for (auto* row : list->items) shown.push_back(row->index);
    EXPECT_EQ(shown, (std::vector<int>{93, 94, 95, 96, 97, 98, 99}));
}

TEST_F(ScrollList, TenThousandRowsStayCorrectThroughFlingsAndJumps) {
    list->SetScroll(Items(10000), rowTemplate);
    ExpectRowsRight();
    Fling(60);
    engine.StepSeconds(0.3);  // mid-glide
    EXPECT_GT(list->Velocity().y, 0);
    ExpectRowsRight();
    engine.StepSeconds(3);
    // The drag itself moved 360 at the most, so passing 500 shows that the glide after the release
    // carried on.
    EXPECT_GT(Offset(), 500);
    ExpectRowsRight();
    Fling(-30);  // back towards the start
    engine.StepSeconds(0.2);
    ExpectRowsRight();

    list->MoveScrollByIndex(5000, false, 0, MoveScrollIndexType::First);
    EXPECT_FLOAT_EQ(Offset(), 5000 * 100);
    EXPECT_EQ(list->items.front()->index, 4999);  // its bottom edge touches the view: it counts as shown
    ExpectRowsRight();
    list->MoveScrollByIndex(9999, false, 0, MoveScrollIndexType::Center);
    // Centring row 9999 would ask for 999900 + 50 - 275 = 999675, beyond the last offset of
    // 999450.
    EXPECT_FLOAT_EQ(Offset(), 10000 * 100 - 550);  // clamped to the end
    ExpectRowsRight();
    list->MoveScrollByIndex(0, false, 0, MoveScrollIndexType::First);
    EXPECT_FLOAT_EQ(Offset(), 0);
    ExpectRowsRight();
    list->MoveScrollByIndex(1234, true, 0.5f, MoveScrollIndexType::Center);
    // Half-way through the animated move of 0.5 seconds, with rows being reused at speed; the
    // further 0.35 seconds take it past its end.
    engine.StepSeconds(0.25);
    ExpectRowsRight();
    engine.StepSeconds(0.35);
    // The middle of row 1234 is at 123450, and half the view is 275, which gives 123175.
    EXPECT_FLOAT_EQ(Offset(), 1234 * 100 + 50 - 275);
    ExpectRowsRight();
    EXPECT_EQ(list->GetSelectedItem(), 1234);
    // No row was made beyond the first seven: the pool holds none and the content seven.
    EXPECT_EQ(ObjectGenerator::Instance().PooledCount("Row"), 0u);
}

TEST_F(ScrollList, AListShorterThanTheViewMakesOneRowPerItemAndNeverRecycles) {
    list->SetScroll(Items(3), rowTemplate);
    EXPECT_EQ(list->items.size(), 3u);
    // The three rows take 300 of the 550, so there is nowhere to scroll to, and after the fling
    // the list must come to rest with row 0 first.
    Fling(40);
    engine.StepSeconds(2);
    ExpectRowsRight();
    EXPECT_EQ(list->items.front()->index, 0);
}

TEST_F(ScrollList, AnEmptyListHasNoRowsAndIgnoresMoves) {
    // Filled first, so that emptying the list has seven rows to give back.
    list->SetScroll(Items(50), rowTemplate);
    list->SetScroll({}, rowTemplate);
    EXPECT_TRUE(list->items.empty());
    EXPECT_EQ(list->lineCount, 0);
    EXPECT_EQ(list->content.Get()->ChildCount(), 0u);
    EXPECT_EQ(ObjectGenerator::Instance().PooledCount("Row"), 7u);  // back in the pool, not destroyed
    list->MoveScrollByIndex(0, false, 0, MoveScrollIndexType::First);
    Fling(40);
    engine.StepSeconds(1);
    EXPECT_TRUE(list->items.empty());
    EXPECT_EQ(list->GetScrollItemByIndex(0), nullptr);
}

TEST_F(ScrollList, ADataListThatShrinksWhileAtTheEndStaysConsistent) {
    list->SetScroll(Items(10000), rowTemplate);
    list->MoveScrollByIndex(9999, false, 0, MoveScrollIndexType::Last);
    // The end of the long list, 1000000 - 550 = 999450, far beyond the 4450 where the shorter one
    // ends.
    engine::Vec2 remembered = list->content.Get()->GetTransform().AnchoredPosition();
    list->SetScroll(Items(50), rowTemplate);
    EXPECT_FLOAT_EQ(Offset(), 0);
    ExpectRowsRight();
    // Restoring the old place overshoots the shorter list: the rows stop at its last item and
    // the list springs back to its end.
    list->MoveScrollByGoalPos(remembered);
    for (auto* row : list->items) EXPECT_LT(row->index, 50);
    EXPECT_EQ(list->items.back()->index, 49);
    engine.StepSeconds(2);
    // A tolerance of one pixel, since the list eases back to its end over time and is not set
    // there.
    EXPECT_NEAR(Offset(), 50 * 100 - 550, 1);
    ExpectRowsRight();
}

TEST_F(ScrollList, RefreshRedrawsTheRowsShowingAnIndex) {
    list->SetScroll(Items(20), rowTemplate);
    auto* second = static_cast<Row*>(list->GetScrollItemByIndex(1));
    int before = second->refreshes;
    list->RefreshItem(1);
    // Index 15 is in the data, but the seven rows at the start show 0 to 6.
    list->RefreshItem(15);  // not on a row: nothing
    EXPECT_EQ(second->refreshes, before + 1);
    list->RefreshAllItem();
    EXPECT_EQ(second->refreshes, before + 2);
}

struct AutoCountCase {
    const char* name;
    float viewportWidth;
    // The expected count. Three rows of 100 fill 300 exactly and leave nothing for the spacing, so
    // that width gives 2; 350 gives 3; a view narrower than one row still gives 1.
    int rowsPerLine;
};

class AutoCount : public ScrollList, public testing::WithParamInterface<AutoCountCase> {};

TEST_P(AutoCount, RowsPerLineLeaveRoomForTheSpacing) {
    // The width, the flag and the row size must be in place before SetScroll, which works out the
    // lines from them.
    list->GetTransform().SetSizeDelta({GetParam().viewportWidth, 550});
    list->setAutoItemCount = true;
    list->SetScroll(Items(100), RowTemplate({100, 100}));
    EXPECT_EQ(list->itemCountInLine, GetParam().rowsPerLine);
    // Rounds up, so a partly filled last line counts: with 3 to a line, (100 + 3 - 1) / 3 = 34.
    EXPECT_EQ(list->lineCount, (100 + GetParam().rowsPerLine - 1) / GetParam().rowsPerLine);
    EXPECT_EQ(list->itemCountInContentRect, GetParam().rowsPerLine * 7);
}

// The last argument names the cases by their text, so a failure says which width broke. Gtest
// wants such names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Viewports, AutoCount,
                         testing::Values(AutoCountCase{"three_rows_wide_gives_2", 300, 2},
                                         AutoCountCase{"three_and_a_half_gives_3", 350, 3},
                                         AutoCountCase{"narrower_than_a_row_gives_1", 60, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollList, AGridListKeepsItsRowsRightWhileFlung) {
    list->GetTransform().SetSizeDelta({400, 550});
    list->itemCountInLine = 4;
    list->SetScroll(Items(1001), RowTemplate({100, 100}));
    // 250 full lines of four and one more for the last item.
    EXPECT_EQ(list->lineCount, 251);
    Fling(80);
    engine.StepSeconds(0.4);
    // Checked here directly because ExpectRowsRight takes one row per line for granted when it
    // works out the rows in view.
    for (auto* row : list->items) {
        auto* r = static_cast<Row*>(row);
        EXPECT_EQ(r->data.value, ValueOf(r->index));
        EXPECT_EQ(r->GetTransform().AnchoredPosition(), list->GetItemPosition(r->index));
    }
    // Seven lines of four, the same seven lines a single column needs.
    EXPECT_EQ(list->items.size(), 28u);
}

TEST_F(ScrollList, ASnappingListWaitsUntilItSlowsThenCentresTheNearestRow) {
    list->snapItemToCenter = true;
    list->SetScroll(Items(200), rowTemplate);
    Fling(70);
    // Right after the release the list is still fast, so the snap is pending and has not yet
    // pulled it to a row.
    EXPECT_GE(std::abs(list->Velocity().y), 400);
    EXPECT_TRUE(list->readyToSnap);
    engine.StepSeconds(4);
    EXPECT_FALSE(list->readyToSnap);
    int selected = list->GetSelectedItem();
    EXPECT_GT(selected, 0);
    // The offset that puts the row's middle at the middle of the view: row 10 would give 1000 + 50
    // - 275 = 775. Rows 0 to 2 would give a negative offset, so the fling has to carry the list
    // further than that.
    EXPECT_NEAR(Offset(), selected * 100 + 50 - 275, 1);
    ExpectRowsRight();
}

}  // namespace

namespace {

TEST_F(ScrollList, AHorizontalListWithAnEndElementBringsItIntoView) {
    // Turned on its side before SetScroll: the view is now 550 wide, so the same seven rows are
    // needed.
    list->GetTransform().SetSizeDelta({550, 100});
    list->scrollType = ScrollType::Horizontal;
    engine::Template more{"More", [](engine::GameObject& root) { root.GetTransform().SetSizeDelta({100, 100}); }};
    list->SetScroll(Items(20), RowTemplate({100, 100}), &more);
    EXPECT_EQ(list->lineCount, 21);  // the end element takes a line of its own
    EXPECT_EQ(list->items.size(), 7u);
    ASSERT_NE(list->lastItemRT, nullptr);
    // The data ends at index 19, so the end element takes the place of index 20.
    EXPECT_EQ(list->lastItemRT->GetTransform().AnchoredPosition(), list->GetItemPosition(20));

    list->MoveScrollByIndex(20, false, 0, MoveScrollIndexType::Last);
    // 21 lines of 100 make 2100. Scrolling right moves the content left, so the end is at 550 -
    // 2100 = -1550.
    EXPECT_FLOAT_EQ(list->content.Get()->GetTransform().AnchoredPosition().x, 550 - 2100);
    engine::Rect view = list->GetTransform().WorldRect();
    engine::Rect extra = list->lastItemRT->GetTransform().WorldRect();
    EXPECT_GE(extra.x, view.x);
    // The small allowance is for float rounding in the world position.
    EXPECT_LE(extra.x + extra.w, view.x + view.w + 0.01f);
    // The end element is kept apart from the rows, so the last row is still the last item of the
    // data.
    EXPECT_EQ(list->items.back()->index, 19);
    for (auto* row : list->items) EXPECT_EQ(static_cast<Row*>(row)->data.value, ValueOf(row->index));
    list->MoveScrollByIndex(21, false, 0, MoveScrollIndexType::Last);  // past the end element: nothing
    // Still 20 from the move before: index 21 is refused and leaves the selection alone.
    EXPECT_EQ(list->GetSelectedItem(), 20);
}

}  // namespace
