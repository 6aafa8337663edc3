#pragma once
#include "client/ui/PopupList.h"

// The templates of the shop and the pack offer.
class ShopPopups {
public:
    static void Register(PopupList& list);
};
