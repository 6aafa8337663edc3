/*
 * Shows a long data list on a small set of pooled rows. Rebuild measures the view and the row
 * template, sizes the content for the whole list and creates just enough rows to cover the view.
 * After that LateUpdate compares the scroll position with the previous one and moves rows that
 * left the view from one end of the list to the other, binding them to new data. The rows in items
 * stay in data order with consecutive indices, which the recycling, the jumps and the overshoot
 * test all rely on.
 */
#include "client/ui/DynamicScrollCore.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "client/ui/ObjectGenerator.h"
#include "engine/Tweens.h"

namespace {

constexpr float snapSpeed = 400;  // a list gliding faster than this does not snap yet

bool Contains(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

std::string_view CornerName(ScrollContentPos pos) {
    // The enum's value is the index into this table, so both must keep the same order.
    // PlaceContent searches these names for Middle, Down, Center and Right.
    static constexpr std::string_view names[] = {"Up_Left",     "Up_Center",     "Up_Right",
                                                 "Middle_Left", "Middle_Center", "Middle_Right",
                                                 "Down_Left",   "Down_Center",   "Down_Right"};
    return names[static_cast<int>(pos)];
}

// Anchored at the content's top-left corner, the way rows and extras are placed.
void AnchorTopLeft(engine::GameObject& object, engine::Vec2 size) {
    auto& rt = object.GetTransform();
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetSizeDelta(size);
}

}  // namespace

// Without a viewport the list's own object serves as the view.
engine::GameObject* DynamicScrollCore::ViewObject() const {
    engine::GameObject* v = viewport.Get();
    return v ? v : &GetGameObject();
}

engine::Vec2 DynamicScrollCore::ViewSize() const { return ViewObject()->GetTransform().Size(); }

float DynamicScrollCore::AxisPosition() const {
    engine::Vec2 p = NormalizedPosition();
    return Vertical() ? p.y : p.x;
}

void DynamicScrollCore::ReturnRows() {
    auto& pool = ObjectGenerator::Instance();
    for (auto* row : items) pool.UnActiveObject(row->GetGameObject());
    items.clear();
    ReturnExtras();
}

void DynamicScrollCore::ReturnExtras() {
    auto& pool = ObjectGenerator::Instance();
    // Works on the addresses of the two members so that each is cleared once returned; a second
    // call then gives nothing back twice.
    for (auto** extra : {&lastItemRT, &firstItemRT}) {
        if (*extra) pool.UnActiveObject(**extra);
        *extra = nullptr;
    }
}

void DynamicScrollCore::Rebuild(const engine::Template& itemTemplate, const engine::Template* lastItem,
                                const engine::Template* firstItem) {
    ReturnExtras();
    auto& pool = ObjectGenerator::Instance();
    _itemTemplate = itemTemplate;
    // An extra that was not asked for becomes an empty template, which MakeRows recognises by its
    // missing build function.
    _lastTemplate = lastItem ? *lastItem : engine::Template{};
    _firstTemplate = firstItem ? *firstItem : engine::Template{};
    horizontal = !Vertical();
    vertical = Vertical();
    const engine::Vec2 shape = pool.Shape(itemTemplate).size;
    itemSize = shape;
    const engine::Vec2 view = ViewSize();
    const float vw = view.x, vh = view.y;

    if (setAutoItemCount) {
        float across = Vertical() ? vw : vh;
        float s = Vertical() ? shape.x : shape.y;
        if (across <= 0 || s <= 0) {
            itemCountInLine = 1;
        } else {
            // k is how many template cells it takes to cover the breadth, and one fewer fits
            // inside. A breadth of 650 with cells of 200 gives k = 4 and three cells per line.
            int k = 0;
            for (float sum = 0; sum < across; sum += s) ++k;
            itemCountInLine = std::max(1, k - 1);
        }
    }
    itemCountInLine = std::max(1, itemCountInLine);
    const int n = itemCountInLine;
    // The last extra takes a slot after the data, so the content is sized with room for it. The
    // first extra is not counted.
    const int count = DataCount() + (lastItem ? 1 : 0);
    // Rounds up: 7 entries at 3 per line make (7 + 2) / 3 = 3 lines.
    lineCount = (count + n - 1) / n;
    const float along = Vertical() ? vh : vw, templateAlong = Vertical() ? shape.y : shape.x;
    // Whole lines that fit, plus two to cover lines cut at the view's edges. A view of 900 with
    // rows of 200 gives 4 + 2 = 6 lines, so 18 rows at 3 per line. Even a template of no length
    // gets two lines.
    itemCountInContentRect = n * ((templateAlong > 0 ? static_cast<int>(std::floor(along / templateAlong)) : 0) + 2);

    float w = shape.x, h = shape.y;
    if (paddingByViewportSize) {
        // The ratio says where the centre of the outermost row rests in the view. With a view of
        // 1000, a ratio of 0.5 and rows of 200 the padding is 500 - 100 = 400, which puts the
        // first row's centre at 500.
        resultPadding_Top = std::max(0.0f, vh * padding_top_ratio - h / 2);
        resultPadding_Bottom = std::max(0.0f, vh * padding_bottom_ratio - h / 2);
        resultPadding_Left = std::max(0.0f, vw * padding_left_ratio - w / 2);
        resultPadding_Right = std::max(0.0f, vw * padding_right_ratio - w / 2);
    } else {
        resultPadding_Top = padding_top;
        resultPadding_Bottom = padding_bottom;
        resultPadding_Left = padding_left;
        resultPadding_Right = padding_right;
    }
    // Here the ratio sets the distance from one template-sized cell to the next, not the gap. A
    // view of 1000 with a ratio of 0.25 and cells of 200 leaves a gap of 50; a smaller ratio can
    // make it negative, so cells overlap.
    resultSpacing_X = spacingByViewportSize_X ? vw * spacingRatio_X - w : spacing_X;
    resultSpacing_Y = spacingByViewportSize_Y ? vh * spacingRatio_Y - h : spacing_Y;
    const float sx = resultSpacing_X, sy = resultSpacing_Y;
    if (Vertical()) {
        // Shares the breadth left after padding and gaps among the cells of a line: (640 - (2 * 10
        // + 20)) / 3 = 200. A template of 180 keeps its size unless fillItemSize stretches it,
        // while one of 220 is cut to 200 either way.
        float fitted = (vw - (sx * (n - 1) + resultPadding_Left + resultPadding_Right)) / n;
        itemSize.x = fillItemSize ? fitted : std::min(fitted, shape.x);
    } else {
        float fitted = (vh - (sy * (n - 1) + resultPadding_Top + resultPadding_Bottom)) / n;
        itemSize.y = fillItemSize ? fitted : std::min(fitted, shape.y);
    }

    PlaceContent();
    MakeRows();
    // A value below the 0 to 1 range of a list at rest, so ShrinkItems does not take the position
    // for unchanged and skip the new rows. It would also read as an overshoot, which is why the
    // two calls below are forced.
    preScrollValue = -0.1f;
    OnListStart(true);
    OnListEnd(true);
    ShrinkItems();
    CheckSnap();
}

void DynamicScrollCore::PlaceContent() {
    engine::GameObject* c = content.Get();
    if (!c) return;
    const engine::Vec2 view = ViewSize();
    const float w = itemSize.x, h = itemSize.y, sx = resultSpacing_X, sy = resultSpacing_Y;
    const float pT = resultPadding_Top, pB = resultPadding_Bottom, pL = resultPadding_Left, pR = resultPadding_Right;
    const int n = itemCountInLine;
    const int gaps = std::max(0, lineCount - 1);  // no lines, no gaps: an empty list stays in place
    float r, o;
    if (Vertical()) {
        // r and o are the view's size less the content's, across and down, and are negative when
        // the content is larger. A view of 1000 over 2000 of rows gives o = -1000; an Up corner
        // then has top 0 and bottom -1000, so the size delta of 1000 makes the content 2000 high.
        r = view.x - (w * n + sx * (n - 1) + pL + pR);
        o = view.y - (h * lineCount + sy * gaps + pT + pB);
    } else {
        r = view.x - (w * lineCount + sx * gaps + pL + pR);
        o = view.y - (h * n + sy * (n - 1) + pT + pB);
    }
    std::string_view corner = CornerName(contentCornerPos);
    float top = 0, bottom = o;
    if (Contains(corner, "Middle"))
        top = -o / 2, bottom = o / 2;
    else if (Contains(corner, "Down"))
        top = -o, bottom = 0;
    float left = 0, right = -r;
    if (Contains(corner, "Center"))
        left = r / 2, right = -r / 2;
    else if (Contains(corner, "Right"))
        left = r, right = 0;
    auto& rt = c->GetTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetPivot({0, 1});
    // Offsets from the viewport's corners: with the pivot at the top-left the anchored position
    // is (left, top).
    rt.SetSizeDelta({right - left, top - bottom});
    rt.SetAnchoredPosition({left, top});
    // Speed left from the previous content would otherwise carry the newly placed one away.
    StopMovement();
}

engine::Vec2 DynamicScrollCore::GetItemPosition(int index) const {
    const int n = std::max(1, itemCountInLine);
    const int c = index % n, l = index / n;
    const int x = Vertical() ? c : l, y = Vertical() ? l : c;
    return {resultPadding_Left + x * (itemSize.x + resultSpacing_X) + itemSize.x / 2,
            -(resultPadding_Top + y * (itemSize.y + resultSpacing_Y) + itemSize.y / 2)};
}

// BindRow has to leave the row's index at dataIndex, because the recycling loops work out the next
// index from the neighbouring row.
void DynamicScrollCore::PlaceRow(DynamicScrollItemBase& row, int dataIndex) {
    row.GetTransform().SetAnchoredPosition(GetItemPosition(dataIndex));
    BindRow(row, dataIndex);
}

engine::GameObject* DynamicScrollCore::MakeExtra(const engine::Template& tmpl, int index) {
    engine::GameObject* extra = ObjectGenerator::Instance().GenerateObject(&tmpl, content.Get());
    if (!extra) return nullptr;
    AnchorTopLeft(*extra, itemSize);
    extra->GetTransform().SetAnchoredPosition(GetItemPosition(index));
    return extra;
}

void DynamicScrollCore::MakeRows() {
    auto& pool = ObjectGenerator::Instance();
    // Old rows go back first, so the pool can hand them out again below.
    for (auto* row : items) pool.UnActiveObject(row->GetGameObject());
    items.clear();
    const int wanted = std::min(DataCount(), itemCountInContentRect);
    for (int index = 0; index < wanted; ++index) {
        engine::GameObject* object = pool.GenerateObject(&_itemTemplate, content.Get());
        auto* row = object ? object->GetComponent<DynamicScrollItemBase>() : nullptr;
        if (!row) {
            spdlog::error("scroll list {}: its row template {} has no row component", GetGameObject().Path(),
                          _itemTemplate.name);
            // The object was already taken from the pool, so it is returned. The loop stops
            // because the following rows would come from the same template.
            if (object) pool.UnActiveObject(*object);
            break;
        }
        AnchorTopLeft(*object, itemSize);
        PlaceRow(*row, index);
        items.push_back(row);
    }
    // Index DataCount() is the slot right after the last row, and -1 in a list of one per line is
    // the slot before the first.
    if (_lastTemplate.build) lastItemRT = MakeExtra(_lastTemplate, DataCount());
    if (_firstTemplate.build) firstItemRT = MakeExtra(_firstTemplate, -1);
}

// Touching counts: centres no further apart than half the summed sizes on both axes.
bool DynamicScrollCore::Overlaps(const engine::GameObject& object) const {
    engine::Rect a = object.GetTransform().WorldRect();
    engine::Rect b = ViewObject()->GetTransform().WorldRect();
    float dx = std::abs((a.x + a.w / 2) - (b.x + b.w / 2));
    float dy = std::abs((a.y + a.h / 2) - (b.y + b.h / 2));
    return dx <= (a.w + b.w) / 2 && dy <= (a.h + b.h) / 2;
}

// A vertical list's position runs from 1 at its start to 0 at its end, a horizontal one's from 0
// to 1, so "past the start" and "past the end" are read per axis.
bool DynamicScrollCore::AtOvershoot() const {
    // Reads the position of the previous refresh, and needs at least one row, which both callers
    // check first.
    const int last = DataCount() - 1;
    const bool pastStart = Vertical() ? preScrollValue > 1 : preScrollValue < 0;
    const bool pastEnd = Vertical() ? preScrollValue < 0 : preScrollValue > 1;
    return (items.front()->index == 0 && pastStart) || (items.back()->index == last && pastEnd);
}

// Whether a row lies wholly before the view's start edge, or wholly after its end edge.
bool DynamicScrollCore::BeforeView(const engine::GameObject& object) const {
    engine::Rect a = object.GetTransform().WorldRect();
    engine::Rect v = ViewObject()->GetTransform().WorldRect();
    // World rects grow downwards in y, unlike anchored positions, so a row above the view has the
    // smaller y.
    return Vertical() ? a.y + a.h < v.y : a.x + a.w < v.x;
}

bool DynamicScrollCore::AfterView(const engine::GameObject& object) const {
    engine::Rect a = object.GetTransform().WorldRect();
    engine::Rect v = ViewObject()->GetTransform().WorldRect();
    return Vertical() ? a.y > v.y + v.h : a.x > v.x + v.w;
}

// A jump past every row (a move by index, a restored position) puts the rows straight at the
// lines beside the view instead of walking them there one at a time; the walk then settles them.
void DynamicScrollCore::Rebase(bool towardsEnd) {
    // One row touching the view is enough: the callers' step by step walk can do the rest.
    for (auto* row : items)
        if (Overlaps(row->GetGameObject())) return;
    const int n = std::max(1, itemCountInLine);
    engine::Rect view = ViewObject()->GetTransform().WorldRect();
    engine::Rect first = items.front()->GetTransform().WorldRect();
    // The edges compared below are in world units, so the distance between lines has to be scaled
    // to match.
    engine::Vec2 scale = content.Get() ? content.Get()->GetTransform().WorldScale() : engine::Vec2{1, 1};
    float pitch = Vertical() ? (itemSize.y + resultSpacing_Y) * scale.y : (itemSize.x + resultSpacing_X) * scale.x;
    if (pitch <= 0) return;
    float firstEdge = Vertical() ? first.y : first.x;
    float viewStart = Vertical() ? view.y : view.x, viewEnd = Vertical() ? view.y + view.h : view.x + view.w;
    const int firstLine = items.front()->index / n;
    const int rowLines = (static_cast<int>(items.size()) + n - 1) / n;
    int startLine;
    if (towardsEnd)
        startLine = firstLine + static_cast<int>(std::floor((viewStart - firstEdge) / pitch)) - 1;
    else
        startLine = firstLine + static_cast<int>(std::floor((viewEnd - firstEdge) / pitch)) + 1 - (rowLines - 1);
    // Keeps the whole block of rows inside the data: 50 entries on 12 rows can start at 38 at the
    // latest.
    const int maxFirst = std::max(0, DataCount() - static_cast<int>(items.size()));
    const int firstIndex = std::clamp(startLine * n, 0, maxFirst);
    for (std::size_t i = 0; i < items.size(); ++i) PlaceRow(*items[i], firstIndex + static_cast<int>(i));
}

// Moves rows from the front to the back while the front one is out of sight before the view and
// data remains. Without doForce nothing moves during an overshoot, so the rows hold still while
// the list is pulled past its edge.
void DynamicScrollCore::OnListEnd(bool doForce) {
    if (items.empty() || DataCount() == 0) return;
    if (!doForce && AtOvershoot()) return;
    const int last = DataCount() - 1;
    Rebase(true);
    // A view before the first row (pulled past the start) leaves the rows where they are.
    while (!Overlaps(items.front()->GetGameObject()) && !AfterView(items.front()->GetGameObject()) &&
           items.back()->index < last) {
        DynamicScrollItemBase* row = items.front();
        // Taken out before placing, so that items.back() below is the row it will follow.
        items.erase(items.begin());
        PlaceRow(*row, items.back()->index + 1);
        items.push_back(row);
    }
}

void DynamicScrollCore::OnListStart(bool doForce) {
    if (items.empty() || DataCount() == 0) return;
    if (!doForce && AtOvershoot()) return;
    Rebase(false);
    // A view beyond the last row (pulled past the end) leaves the rows where they are.
    while (!Overlaps(items.back()->GetGameObject()) && !BeforeView(items.back()->GetGameObject()) &&
           items.front()->index > 0) {
        // The mirror of OnListEnd: the last row becomes the first, one index before the present
        // front.
        DynamicScrollItemBase* row = items.back();
        items.pop_back();
        PlaceRow(*row, items.front()->index - 1);
        items.insert(items.begin(), row);
    }
}

void DynamicScrollCore::ItemScrollRefresh() {
    float value = AxisPosition();
    bool forward = value > preScrollValue;
    if (value != preScrollValue) {
        // A vertical list's normalised position falls towards its end, a horizontal one's rises.
        if (forward == Vertical())
            OnListStart(false);
        else
            OnListEnd(false);
    }
    // Stored last, because the calls above still judge the overshoot by the old value.
    preScrollValue = value;
}

void DynamicScrollCore::ShrinkItems() {
    // An unchanged position means unchanged sizes, so a resting list costs nothing here.
    if (!shrinkItemOutFocus || AxisPosition() == preScrollValue) return;
    engine::GameObject* c = content.Get();
    if (!c) return;
    const engine::Vec2 view = ViewSize();
    engine::Vec2 at = c->GetTransform().AnchoredPosition();
    // The view's centre in the content's coordinates: a vertical view of 1000 scrolled by 300 has
    // it at -500 - 300 = -800.
    const float centre = Vertical() ? -view.y / 2 - at.y : view.x / 2 - at.x;
    const float half = (Vertical() ? view.y : view.x) / 2;
    auto shrink = [&](engine::GameObject& object) {
        engine::Vec2 p = object.GetTransform().AnchoredPosition();
        float d = (Vertical() ? p.y : p.x) - centre;
        // Falls from 1 at the centre to 0 at the view's edge and beyond. With a minimum size of
        // 0.8, a row halfway out has t = 0.5 and a scale of 0.9.
        float t = half > 0 ? std::clamp(1 - std::abs(d) / half, 0.0f, 1.0f) : 1.0f;
        object.GetTransform().SetLocalScale(minShrinkSize + (1 - minShrinkSize) * t);
    };
    for (auto* row : items) shrink(row->GetGameObject());
    for (auto* extra : {lastItemRT, firstItemRT})
        if (extra) shrink(*extra);
}

void DynamicScrollCore::CheckSnap() {
    if (!snapItemToCenter || !readyToSnap) return;
    engine::Vec2 v = Velocity();
    // Waits for the glide after a drag to slow down; LateUpdate asks again each frame until then.
    if (std::hypot(v.x, v.y) < snapSpeed) SnapItem();
}

void DynamicScrollCore::SnapItem() {
    engine::GameObject* c = content.Get();
    if (!c) return;
    const engine::Vec2 view = ViewSize();
    const engine::Vec2 at = c->GetTransform().AnchoredPosition();
    int best = -1;
    float bestDistance = 0;
    auto consider = [&](engine::Vec2 p, int dataIndex) {
        // The content position that would centre this cell; the candidate needing the shortest
        // move wins. A cell at y -950 in a view of 1000 needs the content at 450.
        engine::Vec2 goal{view.x / 2 - p.x, -p.y - view.y / 2};
        float d = std::hypot(goal.x - at.x, goal.y - at.y);
        if (best < 0 || d < bestDistance) best = dataIndex, bestDistance = d;
    };
    for (auto* row : items) consider(row->GetTransform().AnchoredPosition(), row->index);
    if (lastItemRT) consider(lastItemRT->GetTransform().AnchoredPosition(), DataCount());
    if (best < 0) return;
    snapSelectItem = best;
    MoveScrollByIndex(best, true, 0.5f, MoveScrollIndexType::Center);
    // Disarmed until the next drag ends, or every frame would start a new snap.
    readyToSnap = false;
}

void DynamicScrollCore::MoveScrollByIndex(int index, bool isAnimation, float duration, MoveScrollIndexType type) {
    const int count = DataCount();
    engine::GameObject* c = content.Get();
    // An index equal to the count is allowed: it is the last extra's slot, which SnapItem may
    // pick.
    if (count == 0 || index < 0 || index > count || !c) return;
    const engine::Vec2 p = GetItemPosition(index);
    const engine::Vec2 view = ViewSize();
    const float w = itemSize.x, h = itemSize.y;
    auto& rt = c->GetTransform();
    engine::Vec2 goal = rt.AnchoredPosition();
    if (Vertical()) {
        // First puts the cell's start edge at the view's start, Last its end edge at the view's
        // end, both leaving the padding; otherwise it is centred. For a cell of 100 at y -950, a
        // view of 500 and no padding, these are 900, 500 and 700.
        float y = type == MoveScrollIndexType::First  ? -p.y - h / 2 - resultPadding_Top
                  : type == MoveScrollIndexType::Last ? -p.y + h / 2 + resultPadding_Bottom - view.y
                                                      : -p.y - view.y / 2;
        // Limits the goal to the scrollable range: content of 1200 in a view of 500 stops at 700,
        // and content shorter than the view stays at 0.
        goal.y = std::clamp(y, 0.0f, std::max(0.0f, rt.Size().y - view.y));
    } else {
        float x = type == MoveScrollIndexType::First  ? w / 2 + resultPadding_Left - p.x
                  : type == MoveScrollIndexType::Last ? view.x - w / 2 - resultPadding_Right - p.x
                                                      : view.x / 2 - p.x;
        goal.x = std::clamp(x, std::min(0.0f, view.x - rt.Size().x), 0.0f);
        spdlog::debug("GOAL POS {} {}", goal.x, goal.y);
    }
    StopMovement();
    if (isAnimation) {
        // Two running tweens would pull the content to different goals.
        if (snapTween.IsActive()) snapTween.Kill();
        snapTween = engine::Tweens::AnchorMove(*c, goal, duration).SetEase(engine::Ease::OutCubic);
    } else {
        rt.SetAnchoredPosition(goal);
    }
    // After a direct jump this brings the rows to the new place at once. During a tween the
    // content has yet to move, and LateUpdate recycles the rows along the way.
    OnListStart(true);
    OnListEnd(true);
    ShrinkItems();
    snapSelectItem = index;
}

// Takes the position as given, without the limits of MoveScrollByIndex. Both walks run because the
// jump may go either way.
void DynamicScrollCore::MoveScrollByGoalPos(engine::Vec2 goalPos) {
    if (engine::GameObject* c = content.Get()) c->GetTransform().SetAnchoredPosition(goalPos);
    OnListStart(true);
    OnListEnd(true);
    ShrinkItems();
}

void DynamicScrollCore::RefreshAllItem() {
    for (auto* row : items) row->Refresh();
}

// Reaches only a row now showing this data index; other entries get their data when a row is bound
// to them.
void DynamicScrollCore::RefreshItem(int index) {
    for (auto* row : items)
        if (row->index == index) row->Refresh();
}

// The index counts the live rows, not the data: 0 is the front row, which may be showing entry 12.
DynamicScrollItemBase* DynamicScrollCore::GetScrollItemByIndex(int index) const {
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : nullptr;
}

void DynamicScrollCore::OnBeginDrag(engine::PointerEventData& data) {
    // The finger takes over from a running snap or move, which would otherwise keep setting the
    // position.
    if (snapTween.IsActive()) snapTween.Kill();
    ScrollRect::OnBeginDrag(data);
}

void DynamicScrollCore::OnEndDrag(engine::PointerEventData& data) {
    ScrollRect::OnEndDrag(data);
    if (snapItemToCenter) readyToSnap = true;
}

void DynamicScrollCore::OnEnable() {
    ScrollRect::OnEnable();
    // Rows are refreshed on enabling, so changes made to their data while the list was off show
    // up.
    RefreshAllItem();
}

void DynamicScrollCore::LateUpdate() {
    ScrollRect::LateUpdate();
    // Has to come before ItemScrollRefresh, which stores the current position as the previous one;
    // after it ShrinkItems would see no movement and return early.
    ShrinkItems();
    ItemScrollRefresh();
    CheckSnap();
}
