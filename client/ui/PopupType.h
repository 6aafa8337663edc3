#pragma once
#include <cstdint>
#include <string_view>

// Every popup template by the type it is opened with.
enum class PopupType : std::int32_t {
    PopupNone = 0,
    PopupTest = 1,
    PopupGameQuit = 2,
    PopupPuzzle = 3,
    PopupGameStart = 4,
    PopupSettings = 5,
    PopupPuzzleCollection = 6,
    PopupDailyMission = 7,
    PopupLobbySpin = 8,
    PopupMyUserProfile = 9,
    PopupPowerUp = 10,
    PopupMessageList = 11,
    PopupIAPShop = 12,
    PopupFriendUserProfile = 13,
    PopupMessageContent = 14,
    PopupMessageSend = 15,
    PopupNetworkDisconnected = 16,
    PopupGameResultAlert = 17,
    PopupGetReward = 18,
    PopupChangeRank = 19,
    PopupStarterPack = 20,
    PopupLevelUp = 21,
    PopupGetPowerUp = 22,
    PopupCommonMessage = 23,
    PopupFriends = 24,
    PopupDailyBingo = 25,
    PopupDailyBingoNoBalls = 26,
    PopupDailyBingoReceiveBalls = 27,
    PopupRating = 28,
    PopupSignInName = 29,
};

// The member's name ("PopupTest"); templates are named after their type. "?" for other values.
std::string_view PopupTypeName(PopupType type);
