#pragma once
#include <vector>

#include "client/ui/DynamicScrollCore.h"
#include "client/ui/DynamicScrollItem.h"

// A scroll list of T shown on a few recycled rows (see DynamicScrollCore).
template <class T>
class DynamicScroll : public DynamicScrollCore {
public:
    std::vector<T> dataList;

    // Shows `data` on rows made from `itemTemplate`, whose root carries a DynamicScrollItem<T>;
    // `lastItem` and `firstItem` are optional extra elements after the last and before the first row.
    void SetScroll(std::vector<T> data, const engine::Template& itemTemplate,
                   const engine::Template* lastItem = nullptr, const engine::Template* firstItem = nullptr) {
        dataList = std::move(data);
        Rebuild(itemTemplate, lastItem, firstItem);
    }
    void Clear() {
        dataList.clear();
        ReturnRows();
    }

    int DataCount() const override { return static_cast<int>(dataList.size()); }

protected:
    void BindRow(DynamicScrollItemBase& row, int dataIndex) override {
        if (auto* item = dynamic_cast<DynamicScrollItem<T>*>(&row))
            item->SetData(dataList[dataIndex], dataIndex, this);
        else
            row.index = dataIndex;
    }
};
