#pragma once
#include <string>

#include "client/analytics/AppEventCommonParameters.h"
#include "client/analytics/AppEventEnums.h"
#include "platform/AppEventLog.h"
#include "protocol/PacketCommonReward.h"
#include "protocol/SpecData.h"

// One operation per analytics event: each fills the event's own parameters, adds the player
// parameters the event lists (protocol/AppEventCatalog.h) and hands it to the log. Sending
// never fails for the caller.
class AppEventManager {
public:
    AppEventManager(platform::AppEventLog& log, AppEventCommonParameters common)
        : _log(log), _common(std::move(common)) {}
    AppEventManager(const AppEventManager&) = delete;
    AppEventManager& operator=(const AppEventManager&) = delete;

    // The installed one, or none: a run (or a test) without analytics plays on unreported.
    static AppEventManager* Installed();
    static void Install(AppEventManager* manager);

    // Where the friends popup was opened from, for the ball-request event.
    static inline std::string whereBingoBallRequest = "Lobby";

    void SendAppEvent(std::string name, float valueToSum, platform::AppEventParams params);
    static std::string GetLogTypeString(std::string_view enumString) { return ::GetLogTypeString(enumString); }
    const AppEventCommonParameters& Common() const { return _common; }

    void SendAppEventFriendsCall();
    void SendAppEventFriendsAccept();
    void SendAppEventDailyBingoBallCalling();
    void SendAppEventDailyBingoBingo();
    void SendAppEventDailyBingoBallRequest();
    void SendAppEventDailyBingoBallAccept();
    void SendAppEventJigsawPuzzleEarned(int jigsawPuzzleIndex);
    void SendAppEventJigsawPuzzleCompleted(int jigsawPuzzleIndex);
    // A piece a match unlocked; `heldAfter` counts the puzzle's pieces with this one. Only the
    // piece that fills the puzzle reports it completed, so it is reported once.
    void SendAppEventPuzzlePieceUnlocked(int pieceIndex, int heldAfter, int maxPieces);
    void SendAppEventRankTierUp(int upRankTier, int currentRankTier);
    void SendAppEventLevelUp(LevelUpWhere where);
    // `autoPlaced`: the gauge places the power-ups by itself (it always does in this game).
    void SendAppEventGameCleared(int itemUseCount, int getScore, bool autoPlaced = true);
    void SendAppEventGameStart();
    void SendAppEventAdWatchingCompleted(AdWatchingAccessedBy accessedBy);
    void SendAppEventCoinPurchase(const SpecStarterPack& pack, ShopHowToOpen shopHowToOpen);
    void SendAppEventCoinPurchase(const SpecShopCoin& row, ShopHowToOpen shopHowToOpen);
    void SendAppEventIngameItemEarned(int itemId, int getItemCount, ItemEarnedBy earnedBy);
    void SendAppEventIngameItemUsed(int itemId, int useItemCount, bool autoPlaced = true);
    // Only when the last sign-in was on an earlier day.
    void SendAppEventDailyPlayerStatus();
    void SendAppEventScoreEarned(int getScore, ScoreEarnedBy earnedBy);
    void SendAppEventFacebookLogin(FacebookLoginWhere where);
    // `spinType` is the lobby's wheel number: 0 free, 1 coin, 2 video.
    void SendAppEventSpinCollect(int spinType, int spinPrice, int rewardType, int rewardIndex, int rewardAmount,
                                 LobbySpinAccessedBy accessedBy);
    void SendAppEventCoinEarned(int getCoin, ItemEarnedBy where);
    void SendAppEventCoinConsumed(int useCoin, CoinConsumedBy consumedBy, int itemCount);
    // Coins and power-ups of a reward list, each by its kind; other kinds report nothing.
    void SendAppEventRewards(const std::vector<PacketCommonReward>& rewards, ItemEarnedBy by);

private:
    // The event of that name with its own parameters and the player parameters it lists.
    void Send(std::string_view name, float valueToSum, platform::AppEventParams own);
    int FriendCount() const;

    platform::AppEventLog& _log;
    AppEventCommonParameters _common;
};
