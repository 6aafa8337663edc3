#pragma once
#include <vector>

#include "client/ui/DynamicScrollItem.h"
#include "client/ui/ScrollTypes.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/ScrollRect.h"

// The data-type-free part of a recycling scroll list. Rows sit on a grid whose lines run across
// the scroll direction; only the visible lines plus two exist, and rows leaving one end of the
// viewport move to the other end with the next data index. Sizes, spacing and padding may follow
// the viewport. Extras: shrinking rows away from the centre, snapping the nearest row to the
// centre after a drag, and one element before the first and one after the last row.
//
// Row positions are measured from the content's top-left corner, x right and y up (rows have
// negative y). The content is stretched over the viewport with its pivot at the top-left, so its
// anchored position is how far it is scrolled: y down the list, -x along a horizontal one.
class DynamicScrollCore : public engine::ScrollRect {
public:
    // In use after the last SetScroll.
    engine::Vec2 itemSize;
    int itemCountInContentRect = 0;
    int lineCount = 0;
    float resultSpacing_X = 0, resultSpacing_Y = 0;
    float resultPadding_Top = 0, resultPadding_Bottom = 0, resultPadding_Left = 0, resultPadding_Right = 0;
    engine::Tween snapTween;
    bool readyToSnap = false;

    // Settings, authored with each list.
    bool spacingByViewportSize_X = false;
    float spacingRatio_X = 0, spacing_X = 0;
    bool spacingByViewportSize_Y = false;
    float spacingRatio_Y = 0, spacing_Y = 0;
    bool shrinkItemOutFocus = false;
    float minShrinkSize = 0;
    bool setAutoItemCount = false;
    int itemCountInLine = 1;
    bool paddingByViewportSize = false;
    float padding_top = 0, padding_bottom = 0, padding_left = 0, padding_right = 0;
    float padding_top_ratio = 0, padding_bottom_ratio = 0, padding_left_ratio = 0, padding_right_ratio = 0;
    bool fillItemSize = false;
    bool snapItemToCenter = false;
    ScrollContentPos contentCornerPos = ScrollContentPos::Middle_Center;
    ScrollType scrollType = ScrollType::Vertical;

    std::vector<DynamicScrollItemBase*> items;  // live rows, by data index
    engine::GameObject* lastItemRT = nullptr;
    engine::GameObject* firstItemRT = nullptr;
    float preScrollValue = 0;
    int snapSelectItem = 0;

    virtual int DataCount() const = 0;

    virtual void SnapItem();
    // Brings data index `index` (or the last extra, at the data count) into view.
    virtual void MoveScrollByIndex(int index, bool isAnimation, float duration, MoveScrollIndexType type);
    void MoveScrollByGoalPos(engine::Vec2 goalPos);
    void RefreshAllItem();
    void RefreshItem(int index);
    // By position in `items`, not by data index; null outside.
    DynamicScrollItemBase* GetScrollItemByIndex(int index) const;
    int GetSelectedItem() const { return snapSelectItem; }
    engine::Vec2 GetItemPosition(int index) const;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

protected:
    virtual void BindRow(DynamicScrollItemBase& row, int dataIndex) = 0;
    void Rebuild(const engine::Template& itemTemplate, const engine::Template* lastItem,
                 const engine::Template* firstItem);
    void ReturnRows();
    void ReturnExtras();

    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::GameObject* ViewObject() const;
    engine::Vec2 ViewSize() const;
    bool Vertical() const { return scrollType == ScrollType::Vertical; }
    float AxisPosition() const;
    void PlaceContent();
    void MakeRows();
    engine::GameObject* MakeExtra(const engine::Template& tmpl, int index);
    void PlaceRow(DynamicScrollItemBase& row, int dataIndex);
    bool Overlaps(const engine::GameObject& object) const;
    void ItemScrollRefresh();
    void OnListEnd(bool doForce);
    void OnListStart(bool doForce);
    bool AtOvershoot() const;
    bool BeforeView(const engine::GameObject& object) const;
    bool AfterView(const engine::GameObject& object) const;
    void Rebase(bool towardsEnd);
    void ShrinkItems();
    void CheckSnap();

    engine::Template _itemTemplate;
    engine::Template _lastTemplate, _firstTemplate;
};
