/*
 * Opens the store page through the given opener or the platform's, then marks the game as rated
 * and closes the popup.
 */
#include "client/social/PopupRating.h"

#include <spdlog/spdlog.h>

#include "client/data/PlayerDataManager.h"
#include "platform/UrlOpener.h"

void PopupRating::OnClick() {
    if (openUrl)
        openUrl(rateStoreUrl);
    else if (auto opened = platform::UrlOpener::Open(rateStoreUrl); !opened)
        spdlog::warn("rating: {}", opened.ErrorText());
    PlayerDataManager::Instance().SetRated();
    OnPopupClose();
}
