#pragma once
#include "client/daily/DailyFlow.h"
#include "client/ui/PopupList.h"

// The templates of the daily wheel, the daily bingo and its small popups, and the missions.
class DailyPopups {
public:
    static void Register(PopupList& list, const DailyFlow& flow);
};
