#pragma once
#include <functional>

#include "client/ui/PopupList.h"

// The templates of the friends and message lists, the settings, profile and rating popups.
class SocialPopups {
public:
    // `reloadLobby`: after a social sign-in from the settings, the lobby loaded afresh.
    static void Register(PopupList& list, std::function<void()> reloadLobby);
};
