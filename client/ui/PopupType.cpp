/*
 * Finds a popup type's name by using its number as an index into a table.
 */
#include "client/ui/PopupType.h"

#include <array>

namespace {

// The order must follow the enum's values, 0 to 29: PopupCommonMessage is 23, so its name stands
// at index 23.
constexpr std::array<std::string_view, 30> names = {
    "PopupNone",
    "PopupTest",
    "PopupGameQuit",
    "PopupPuzzle",
    "PopupGameStart",
    "PopupSettings",
    "PopupPuzzleCollection",
    "PopupDailyMission",
    "PopupLobbySpin",
    "PopupMyUserProfile",
    "PopupPowerUp",
    "PopupMessageList",
    "PopupIAPShop",
    "PopupFriendUserProfile",
    "PopupMessageContent",
    "PopupMessageSend",
    "PopupNetworkDisconnected",
    "PopupGameResultAlert",
    "PopupGetReward",
    "PopupChangeRank",
    "PopupStarterPack",
    "PopupLevelUp",
    "PopupGetPowerUp",
    "PopupCommonMessage",
    "PopupFriends",
    "PopupDailyBingo",
    "PopupDailyBingoNoBalls",
    "PopupDailyBingoReceiveBalls",
    "PopupRating",
    "PopupSignInName",
};

}  // namespace

std::string_view PopupTypeName(PopupType type) {
    // A negative value becomes a very large index here, so it gives "?" as well.
    auto i = static_cast<std::size_t>(type);
    return i < names.size() ? names[i] : "?";
}
