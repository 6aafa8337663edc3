#pragma once
#include <functional>
#include <string>

#include "client/ui/Popup.h"

// Asks the player to rate the game; following the link is remembered, closing is not.
class PopupRating final : public Popup {
public:
    std::string rateStoreUrl = "https://store.bingo.example/app/bingo";
    std::function<void(const std::string&)> openUrl;  // the desktop's opener unless a test puts its own

    void OnClick();
};
