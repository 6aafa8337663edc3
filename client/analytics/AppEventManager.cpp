/*
 * Turns things that happen in play into named analytics events and hands them to the platform log.
 * The named operations gather their own parameters and pass them to Send, which looks the event up
 * in the catalog, adds the player parameters listed there and goes on through SendAppEvent. Player
 * state is read during the call and not passed in, so where a caller places the call decides
 * whether an event shows the state before or after a change. One manager at a time is reachable
 * through Installed.
 */
#include "client/analytics/AppEventManager.h"

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

#include "client/data/PlayerDataManager.h"
#include "protocol/WireNumbers.h"

namespace {

// Not owned: Install just swaps the pointer, so the manager must outlive its use here, and
// installing null turns reporting off again.
AppEventManager* installed = nullptr;

std::string ItemUsedType(bool autoPlaced) { return autoPlaced ? "AUTO" : "MANUAL"; }

}  // namespace

// The "NULL" test matches the whole text, so it runs before the replacement: "No_BingoBall_Popup"
// becomes "No BingoBall Popup".
std::string GetLogTypeString(std::string_view enumString) {
    if (enumString == "NULL") return "N/A";
    std::string text(enumString);
    for (char& c : text)
        if (c == '_') c = ' ';
    return text;
}

AppEventManager* AppEventManager::Installed() { return installed; }
void AppEventManager::Install(AppEventManager* manager) { installed = manager; }

// The last step for the events built here. Called directly it skips the catalog lookup and the
// player parameters, so the log gets just what the caller put in `params`.
void AppEventManager::SendAppEvent(std::string name, float valueToSum, platform::AppEventParams params) {
    _log.LogAppEvent(platform::AppEvent{std::move(name), valueToSum, std::move(params)});
}

// `name` must match a catalog entry exactly. An unknown name is logged as an error and dropped, so
// the caller goes on without a failure to handle.
void AppEventManager::Send(std::string_view name, float valueToSum, platform::AppEventParams own) {
    const auto* event = protocol::events::Find(name);
    if (!event) {
        spdlog::error("analytics event {} is not in the table; not sent", name);
        return;
    }
    // Runs after the event's own parameters are filled and before the move below, which empties
    // `own`.
    _common.SetCommonParamList(own, *event);
    SendAppEvent(std::string(name), valueToSum, std::move(own));
}

// Friends already made plus the entries of the requested list: 12 and 3 give 15.
int AppEventManager::FriendCount() const {
    const auto& player = _common.Player();
    return static_cast<int>(player.friend_uid_list.size() + player.friend_requested_bingo_list.size());
}

void AppEventManager::SendAppEventFriendsCall() {
    Send("FRIENDS_CALL", 1, {{"PLAYER_NUMBER_OF_FRINEDS", FriendCount()}});
}

void AppEventManager::SendAppEventFriendsAccept() {
    Send("FRIENDS_ACCEPT", 1, {{"PLAYER_NUMBER_OF_FRINEDS", FriendCount()}});
}

void AppEventManager::SendAppEventDailyBingoBallCalling() { Send("DAILYBINGO_BALL_CALLING", 1, {}); }

void AppEventManager::SendAppEventDailyBingoBingo() {
    Send("DAILYBINGO_BINGO", 1,
         {{"PLAYER_NUMBER_OF_FRINEDS", FriendCount()}, {"BINGO_STATUS", _common.Player().total_bingo_count}});
}

// WHERE comes from the static `whereBingoBallRequest`, which keeps its last value between events,
// so it has to be set before this call when the popup opens from another place.
void AppEventManager::SendAppEventDailyBingoBallRequest() {
    Send("DAILYBINGO_BALL_REQUEST", 1,
         {{"PLAYER_NUMBER_OF_FRINEDS", FriendCount()},
          {"WHERE", whereBingoBallRequest},
          {"COUNT_OF_BALLS", _common.Player().user_ball}});
}

void AppEventManager::SendAppEventDailyBingoBallAccept() {
    Send("DAILYBINGO_BALL_ACCEPT", 1, {{"PLAYER_NUMBER_OF_FRINEDS", FriendCount()}});
}

void AppEventManager::SendAppEventJigsawPuzzleEarned(int jigsawPuzzleIndex) {
    Send("JIGSAW_PUZZLE_EARNED", 1, {{"JIGSAW_PUZZLE_INDEX", jigsawPuzzleIndex}});
}

void AppEventManager::SendAppEventJigsawPuzzleCompleted(int jigsawPuzzleIndex) {
    Send("JIGSAW_PUZZLE_COMPLETED", 1, {{"JIGSAW_PUZZLE_INDEX", jigsawPuzzleIndex}});
}

void AppEventManager::SendAppEventRankTierUp(int upRankTier, int currentRankTier) {
    Send("RANK_TIER_UP", 1, {{"UP_RANK_TIER", upRankTier}, {"CURRENT_RANK_TIER", currentRankTier}});
}

void AppEventManager::SendAppEventLevelUp(LevelUpWhere where) {
    Send("LEVEL_UP", 1, {{"LEVEL_UP_WHERE", LogTypeText(where)}});
}

void AppEventManager::SendAppEventGameCleared(int itemUseCount, int getScore, bool autoPlaced) {
    Send("BINGO_CLEARED", 1,
         {{"PLAYER_ITEM_USED_COUNT", itemUseCount},
          {"ITEM_USED_TYPE", ItemUsedType(autoPlaced)},
          {"PLAYER_SCORE (EXP)", getScore}});
}

void AppEventManager::SendAppEventGameStart() { Send("BINGO_STARTED", 1, {}); }

void AppEventManager::SendAppEventAdWatchingCompleted(AdWatchingAccessedBy accessedBy) {
    // Judged by the ad total at this moment, so the event has to go out before the total is
    // raised: with 0 it says YES, with 1 already NO.
    const bool first = _common.Player().gameInfo.count_user_total_ad == 0;
    Send("REWARD_AD_WATCHING_COMPLETED", 1,
         {{"FIRST_AD_WATCHING", std::string(first ? "YES" : "NO")}, {"ACCESSED_BY", LogTypeText(accessedBy)}});
}

// The balance is read from the player data now, so the call belongs before the bought coins are
// added; otherwise the "before" balance would include them.
void AppEventManager::SendAppEventCoinPurchase(const SpecStarterPack& pack, ShopHowToOpen shopHowToOpen) {
    Send("COINS_PURCHASE", 1,
         {{"HOW_MANY_COINS", pack.reward_amount_1},
          {"PRICE_IN_DOLLAR", static_cast<float>(pack.price)},
          {"PRODUCT_TYPE", std::string("Starter Pack")},
          {"NEEDED_COINS_FOR_WHAT", LogTypeText(shopHowToOpen)},
          {"PLAYER_COIN_BALANCE_BEFORE_EVENT", _common.Player().userData.coin}});
}

// The same event for a regular shop row, with the same need to be sent before the coins are added.
// The coin count is also part of the product type: a row of 5000 coins gives "Regular 5000Coin".
void AppEventManager::SendAppEventCoinPurchase(const SpecShopCoin& row, ShopHowToOpen shopHowToOpen) {
    Send("COINS_PURCHASE", 1,
         {{"HOW_MANY_COINS", row.coin},
          {"PRICE_IN_DOLLAR", static_cast<float>(row.price)},
          {"PRODUCT_TYPE", fmt::format("Regular {}Coin", row.coin)},
          {"NEEDED_COINS_FOR_WHAT", LogTypeText(shopHowToOpen)},
          {"PLAYER_COIN_BALANCE_BEFORE_EVENT", _common.Player().userData.coin}});
}

// The item id is read as an AppEventItemType number: 3 is sent as "Chest", while an id outside 1
// to 7 is sent as its digits.
void AppEventManager::SendAppEventIngameItemEarned(int itemId, int getItemCount, ItemEarnedBy earnedBy) {
    Send("INGAME_ITEM_EARNED", 1,
         {{"ITEM_TYPE", LogTypeText(static_cast<AppEventItemType>(itemId))},
          {"HOW_MANY_ITEMS", getItemCount},
          {"ITEM_EARNED_BY", LogTypeText(earnedBy)}});
}

void AppEventManager::SendAppEventIngameItemUsed(int itemId, int useItemCount, bool autoPlaced) {
    Send("ITEM_INGAME_USED", 1,
         {{"ITEM_TYPE", LogTypeText(static_cast<AppEventItemType>(itemId))},
          {"ITEM_USED_COUNT", useItemCount},
          {"ITEM_USED_TYPE", ItemUsedType(autoPlaced)}});
}

void AppEventManager::SendAppEventDailyPlayerStatus() {
    // Zero means the last sign-in was today and a negative count is treated alike, so the status
    // goes out from one day on.
    if (_common.GetDurationAfterPrevAccess() <= 0) return;
    Send("DAILY_PLAYER_STATUS", 1, {});
}

// The score is sent twice: as the value the log can sum and as a parameter. COIN_EARNED and
// COIN_CONSUMED do the same with coins, where the other events pass 1 and so sum to a count.
void AppEventManager::SendAppEventScoreEarned(int getScore, ScoreEarnedBy earnedBy) {
    Send("SCORE(EXP)_EARNED", static_cast<float>(getScore),
         {{"HOW_MANY_SCORE(EXP)", getScore}, {"SCORE(EXP)_EARNED_BY", LogTypeText(earnedBy)}});
}

void AppEventManager::SendAppEventFacebookLogin(FacebookLoginWhere where) {
    Send("FACEBOOK_LOGIN", 1, {{"FROM_WHERE", LogTypeText(where)}});
}

// A coin spin (1) at price 500 that wins 1000 coins (reward type 2) gives SPIN_COST "Coin",
// SPIN_COIN 500, REWARD_TYPE "coin" and REWARD_INDEX 0. The price is reported for coin spins
// alone, and a free spin has STEP_TIER 0 whatever the player's tier.
void AppEventManager::SendAppEventSpinCollect(int spinType, int spinPrice, int rewardType, int rewardIndex,
                                              int rewardAmount, LobbySpinAccessedBy accessedBy) {
    static constexpr const char* kCost[] = {"Free", "Coin", "AD"};
    // The range check guards the array index; a wheel number outside 0 to 2 is sent as "etc".
    platform::AppEventParams own{{"SPIN_COST", std::string(spinType >= 0 && spinType <= 2 ? kCost[spinType] : "etc")},
                                 {"SPIN_COIN", spinType == 1 ? spinPrice : 0},
                                 {"STEP_TIER", spinType == 0 ? 0 : _common.Player().gameInfo.user_spin_tier},
                                 {"REWARD_AMOUNT", rewardAmount},
                                 {"ACCESSED_BY", LogTypeText(accessedBy)}};
    // Only items pass on the caller's `rewardIndex`; exp and coin use fixed indexes. For another
    // reward type both keys stay out of the event.
    if (rewardType == 3) {
        own["REWARD_TYPE"] = std::string("exp");
        own["REWARD_INDEX"] = 8;
    } else if (rewardType == 2) {
        own["REWARD_TYPE"] = std::string("coin");
        own["REWARD_INDEX"] = 0;
    } else if (rewardType == 1) {
        own["REWARD_TYPE"] = std::string("item");
        own["REWARD_INDEX"] = rewardIndex;
    }
    Send("SPIN_COLLECTED", 1, std::move(own));
}

void AppEventManager::SendAppEventCoinEarned(int getCoin, ItemEarnedBy where) {
    Send("COIN_EARNED", static_cast<float>(getCoin),
         {{"HOW_MANY_COINS", getCoin}, {"COIN_EARNED_BY", LogTypeText(where)}});
}

void AppEventManager::SendAppEventCoinConsumed(int useCoin, CoinConsumedBy consumedBy, int itemCount) {
    // `itemCount` matters for power-ups only: 3 of them give "PowerUpItem x 3", and the spin
    // ignores it.
    const std::string type = consumedBy == CoinConsumedBy::PowerUpItem ? fmt::format("PowerUpItem x {}", itemCount)
                                                                       : LogTypeText(CoinConsumedBy::Daily_Spin);
    Send("COIN_CONSUMED", static_cast<float>(useCoin), {{"HOW_MANY_COINS", useCoin}, {"COIN_CONSUMED_TYPE", type}});
}

void AppEventManager::SendAppEventPuzzlePieceUnlocked(int pieceIndex, int heldAfter, int maxPieces) {
    // With 9 pieces, `heldAfter` 9 sends the completed event and then the earned one, while 8
    // sends just the earned one. The count must already include the new piece, or the last piece
    // would not match.
    if (heldAfter == maxPieces) SendAppEventJigsawPuzzleCompleted(pieceIndex);
    SendAppEventJigsawPuzzleEarned(pieceIndex);
}

void AppEventManager::SendAppEventRewards(const std::vector<PacketCommonReward>& rewards, ItemEarnedBy by) {
    // Entries are not added up: two coin rewards of 100 and 50 send two events. For a power-up,
    // `reward_index` serves as the item id.
    for (const auto& reward : rewards) {
        if (reward.reward_type == protocol::RewardType::Coin)
            SendAppEventCoinEarned(reward.reward_amount, by);
        else if (reward.reward_type == protocol::RewardType::PowerUp)
            SendAppEventIngameItemEarned(reward.reward_index, reward.reward_amount, by);
    }
}
