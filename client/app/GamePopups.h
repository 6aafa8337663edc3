#pragma once
#include "client/ui/Popup.h"
#include "client/ui/PopupList.h"

// The popup templates of the game, registered once at start-up: one line per popup type.
class GamePopups {
public:
    static void Register(PopupList& list);
};
