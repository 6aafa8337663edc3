#pragma once
#include "client/data/LocalStorage.h"
#include "client/data/SettingData.h"
#include "client/data/SpecDataManager.h"
#include "client/data/UserData.h"
#include "protocol/AccountRecords.h"
#include "protocol/Grid.h"
#include "protocol/PacketFriendListItem.h"
#include "protocol/PacketGetGameInfo.h"
#include "protocol/PacketRankInfo.h"
#include "protocol/PacketUserDataInfo.h"

#include <optional>
#include <string>
#include <vector>

// The client's picture of the player. The server owns all of it: each answer that changes the
// player carries the whole record, applied here at once. The account record, the sound
// switches and the lobby state are kept on the device so a start-up has something to show.
class PlayerDataManager {
public:
    PlayerDataManager(LocalStorage& storage, const SpecDataManager& spec);
    PlayerDataManager(const PlayerDataManager&) = delete;
    PlayerDataManager& operator=(const PlayerDataManager&) = delete;

    static PlayerDataManager& Instance();
    static void SetInstance(PlayerDataManager* manager);

    UserData userData;
    SettingData settingData;
    PacketGetGameInfo gameInfo;
    std::vector<PacketFriendListItem> friend_requested_bingo_list;  // already asked for a ball
    std::vector<PacketFriendListItem> friend_uid_list;              // not yet asked
    std::vector<PacketFriendListItem> friend_requested_list;        // sent a friend request
    std::vector<PacketFriendListItem> friend_recommended_list;
    std::vector<PacketUserMessageItem> userMessages;
    int user_ball = 0;
    int total_bingo_count = 0;
    protocol::Grid base_map{};
    protocol::Grid marked_map{};
    float dailyBingoRemainTime = 0;
    std::vector<PacketRankInfoItem> daily_bingo_rank_list;

    // ---- storage
    void LoadUserData();
    void LoadSettingData();
    void LoadGameInfoData();
    void SaveUserData();
    void SaveSettingData();
    void SaveGameInfoData();

    // ---- server answers
    void SetDataByPacketUserDataInfo(const PacketUserDataInfo& info);
    void SetGameInfoData(const PacketGetGameInfo& data);
    // An absent list keeps the one held.
    using FriendList = std::optional<std::vector<PacketFriendListItem>>;
    void SetDataUserMessages(const std::optional<std::vector<PacketUserMessageItem>>& list);
    void SetDataFriendRequestedBingoList(const FriendList& list);
    void SetDataFriendUidList(const FriendList& list);
    void SetDataFriendRequestedList(const FriendList& list);
    void SetDataFriendRecommendList(const FriendList& list);
    // The four lists of any answer that carries them (a sign-in, the friend list).
    template <class Answer>
    void SetDataFriendLists(const Answer& data) {
        SetDataFriendRequestedBingoList(data.friend_requested_bingo_list);
        SetDataFriendUidList(data.friend_uid_list);
        SetDataFriendRequestedList(data.friend_requested_list);
        SetDataFriendRecommendList(data.friend_recommend_list);
    }
    void SetDataDailyBingoRankList(const std::optional<std::vector<PacketRankInfoItem>>& list);
    void SetTier(int tier) { gameInfo.user_rank_tier.tier = tier; }
    void SetRewardTier(int reward_tier) { gameInfo.user_rank_tier.reward_tier = reward_tier; }

    // ---- local edits after a row action's answer
    // A friend request went out: the player moves from the recommended to the requested list.
    void MoveRecommendedToRequested(const std::string& uid);
    // A friend was asked for a ball: the friend moves to the already-asked list.
    void MoveFriendToRequestedBingo(const std::string& uid);
    // A message was accepted or deleted.
    void RemoveUserMessage(int mid);

    // ---- queries and local changes
    int GetItemCount(int iid) const;
    // Spends power-ups in a match; the match's end answer brings the server's counts.
    void UseItem(int itemIndex, int amount);
    const std::vector<int>* GetUnlockedPuzzleParts(int puzzleNum) const;
    const PacketUserPuzzleInfo* GetUserPuzzleInfo(int puzzleNum) const;
    int GetTier() const { return gameInfo.user_rank_tier.tier; }
    int GetRewardTier() const { return gameInfo.user_rank_tier.reward_tier; }
    int GetCompletedPuzzleCount() const;
    // The rating prompt is still to be offered: the player has not rated the game.
    bool CheckRatingCondition() const { return _storage.IsRated() != 1; }
    // The player followed the rating link: the prompt is not offered again.
    void SetRated() { _storage.SetRated(1); }
    // Fills the rank board with the player at the bottom while the server gives no place.
    void ChangeRankFake();

private:
    LocalStorage& _storage;
    const SpecDataManager& _spec;
};
