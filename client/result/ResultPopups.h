#pragma once
#include "client/result/MatchFlow.h"
#include "client/ui/PopupList.h"

// The templates of the popups around a match: entry, result, level-up, rank tier and rewards.
class ResultPopups {
public:
    static void Register(PopupList& list, const MatchFlow& flow);
};
