#pragma once
#include "engine/Component.h"

template <class T>
class DynamicScroll;

// A row of a recycling list, whatever its data type.
class DynamicScrollItemBase : public engine::Component {
public:
    int index = -1;  // the data index shown

    // Redraws the row from its data.
    virtual void Refresh() {}
};

// Base of a row showing items of type T: SetData keeps the index and the list; a row class
// also keeps the data and calls Refresh.
template <class T>
class DynamicScrollItem : public DynamicScrollItemBase {
public:
    DynamicScroll<T>* parentScroll = nullptr;

    virtual void SetData(const T& /*newData*/, int newIndex, DynamicScroll<T>* scroll) {
        index = newIndex;
        parentScroll = scroll;
    }
};
