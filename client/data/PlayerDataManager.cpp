/*
 * Holds the player's data in memory: the user, setting and game info records, which are loaded
 * from storage on construction, and the friend, message and rank lists, which are not stored.
 * Server answers replace the user and game info records through SetDataByPacketUserDataInfo and
 * SetGameInfoData, which also save them. The other methods look up or adjust what is held. The
 * rest of the client reaches the object through Instance, which needs SetInstance to have been
 * called first.
 */
#include "client/data/PlayerDataManager.h"

#include "client/data/LocalKeys.h"
#include "engine/base/Random.h"
#include "protocol/JsonMapping.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Not owned: SetInstance only stores the pointer, so whoever installs the manager keeps it alive
// and can pass null to take it out.
PlayerDataManager* instance = nullptr;

// Missing and unreadable records both come back empty, and the loaders below then fall back to a
// default record.
template <class T>
std::optional<T> ReadStored(const LocalStorage& storage, const char* key) {
    auto text = storage.ReadRecord(key);
    if (!text) return std::nullopt;
    auto record = protocol::ReadJson<T>(*text);
    if (!record) {
        spdlog::warn("stored {} unreadable ({}); starting from a new record", key, record.ErrorText());
        return std::nullopt;
    }
    return std::move(*record);
}

// An absent list means no change, while a list that is present but empty clears the field.
template <class T>
void Replace(std::vector<T>& field, const std::optional<std::vector<T>>& list) {
    if (list) field = *list;
}

// Moves the first entry with that uid; an answer for someone no longer listed changes nothing.
void MoveByUid(std::vector<PacketFriendListItem>& from, std::vector<PacketFriendListItem>& to, const std::string& uid) {
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& item) { return item.uid == uid; });
    if (it == from.end()) return;
    // Copied before the erase, which makes the iterator invalid. The two lists have to be
    // different vectors.
    to.push_back(*it);
    from.erase(it);
}

}  // namespace

// Both references are kept, so the storage and the spec tables have to outlive this object.
PlayerDataManager::PlayerDataManager(LocalStorage& storage, const SpecDataManager& spec)
    : _storage(storage), _spec(spec) {
    LoadUserData();
    LoadSettingData();
    LoadGameInfoData();
}

PlayerDataManager& PlayerDataManager::Instance() {
    if (!instance) throw std::logic_error("PlayerDataManager used before start-up installed it");
    return *instance;
}

void PlayerDataManager::SetInstance(PlayerDataManager* manager) { instance = manager; }

void PlayerDataManager::LoadUserData() {
    userData.Apply(ReadStored<StoredUserData>(_storage, LocalKeys::UserData).value_or(StoredUserData{}));
    // Takes the last access as it was stored, before anything in this run changes it.
    userData.prev_access_datetime = userData.last_access_datetime;
}

void PlayerDataManager::LoadSettingData() {
    settingData = ReadStored<SettingData>(_storage, LocalKeys::SettingData).value_or(SettingData{});
}

void PlayerDataManager::LoadGameInfoData() {
    gameInfo = ReadStored<PacketGetGameInfo>(_storage, LocalKeys::GameInfoData).value_or(PacketGetGameInfo{});
}

void PlayerDataManager::SaveUserData() {
    // Writes just the StoredUserData part of userData.
    _storage.WriteRecord(LocalKeys::UserData, protocol::WriteJson(static_cast<const StoredUserData&>(userData)));
}

void PlayerDataManager::SaveSettingData() {
    _storage.WriteRecord(LocalKeys::SettingData, protocol::WriteJson(settingData));
}

void PlayerDataManager::SaveGameInfoData() {
    _storage.WriteRecord(LocalKeys::GameInfoData, protocol::WriteJson(gameInfo));
}

void PlayerDataManager::SetDataByPacketUserDataInfo(const PacketUserDataInfo& info) {
    StoredUserData next = userData;  // keeps what the device adds
    // Assigns the server's part alone, so the fields StoredUserData adds to it survive.
    static_cast<PacketUserDataInfo&>(next) = info;

    // One entry per power-up of the spec table, entry iid - 1 for power-up iid. Ids with no
    // place in the table are skipped rather than written out of range.
    const auto& items = _spec.data.specItem;
    const int slots = static_cast<int>(items.size());
    // Old counts are wiped first, so a power-up the answer leaves out falls to 0. With three table
    // rows and an answer of 5 of power-up 2 and 1 of power-up 3, the counts become 0, 5, 1 and the
    // total 6.
    next.user_item.assign(slots, PacketUserItemInfo{});
    for (const auto& row : items)
        if (row.iid >= 1 && row.iid <= slots) next.user_item[row.iid - 1] = {row.iid, 0};
    next.powerUpCount = 0;
    for (const auto& owned : info.user_item) {
        if (owned.item_idx < 1 || owned.item_idx > slots) {
            spdlog::warn("player record names power-up {} outside the item table; skipped", owned.item_idx);
            continue;
        }
        next.user_item[owned.item_idx - 1].count = owned.count;
        next.powerUpCount += owned.count;
    }
    userData.Apply(next);
    SaveUserData();
}

// The ranking is filled in before the save, so the stored record holds the completed list. That
// step reads the nickname and uid from userData, which should therefore be current.
void PlayerDataManager::SetGameInfoData(const PacketGetGameInfo& data) {
    gameInfo = data;
    ChangeRankFake();
    SaveGameInfoData();
}

void PlayerDataManager::SetDataUserMessages(const std::optional<std::vector<PacketUserMessageItem>>& list) {
    Replace(userMessages, list);
}
void PlayerDataManager::SetDataFriendRequestedBingoList(const FriendList& list) {
    Replace(friend_requested_bingo_list, list);
}
void PlayerDataManager::SetDataFriendUidList(const FriendList& list) { Replace(friend_uid_list, list); }
void PlayerDataManager::SetDataFriendRequestedList(const FriendList& list) { Replace(friend_requested_list, list); }
void PlayerDataManager::SetDataFriendRecommendList(const FriendList& list) { Replace(friend_recommended_list, list); }
void PlayerDataManager::SetDataDailyBingoRankList(const std::optional<std::vector<PacketRankInfoItem>>& list) {
    Replace(daily_bingo_rank_list, list);
}

void PlayerDataManager::MoveRecommendedToRequested(const std::string& uid) {
    MoveByUid(friend_recommended_list, friend_requested_list, uid);
}

void PlayerDataManager::MoveFriendToRequestedBingo(const std::string& uid) {
    MoveByUid(friend_uid_list, friend_requested_bingo_list, uid);
}

void PlayerDataManager::RemoveUserMessage(int mid) {
    // By id: two messages of one sender and kind are different messages.
    auto it = std::find_if(userMessages.begin(), userMessages.end(), [&](const auto& m) { return m.mid == mid; });
    if (it != userMessages.end()) userMessages.erase(it);
}

// Searches by item_idx instead of by position, so an entry with no match, or an empty list, gives
// 0.
int PlayerDataManager::GetItemCount(int iid) const {
    for (const auto& item : userData.user_item)
        if (item.item_idx == iid) return item.count;
    return 0;
}

// Takes a 1-based power-up number and ignores one outside the list. The entry and the total drop
// together: using 1 of 5 when the total is 6 leaves 4 and 5. The amount should not exceed the
// count held.
void PlayerDataManager::UseItem(int itemIndex, int amount) {
    if (itemIndex < 1 || itemIndex > static_cast<int>(userData.user_item.size())) return;
    userData.user_item[itemIndex - 1].count -= amount;
    userData.SetPowerUpCount(userData.PowerUpCount() - amount);
}

// The pointer leads into gameInfo, so it must not be kept across SetGameInfoData, which replaces
// the list.
const PacketUserPuzzleInfo* PlayerDataManager::GetUserPuzzleInfo(int puzzleNum) const {
    const auto& list = gameInfo.user_puzzle_info;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.puzzle_no == puzzleNum; });
    return it == list.end() ? nullptr : &*it;
}

// Null means there is no progress entry for the puzzle, which differs from an entry with an empty
// part list. The pointer has the same short life as the one from GetUserPuzzleInfo.
const std::vector<int>* PlayerDataManager::GetUnlockedPuzzleParts(int puzzleNum) const {
    const auto* puzzle = GetUserPuzzleInfo(puzzleNum);
    return puzzle ? &puzzle->part_no_array : nullptr;
}

int PlayerDataManager::GetCompletedPuzzleCount() const {
    int completed = 0;
    for (const auto& progress : gameInfo.user_puzzle_info) {
        const auto* row = _spec.GetPuzzle(progress.puzzle_no);
        // Progress on a puzzle without a table row is not counted. With max_puzzle at 9, nine
        // unlocked parts complete it and eight do not.
        if (row && static_cast<int>(progress.part_no_array.size()) >= row->max_puzzle) ++completed;
    }
    return completed;
}

void PlayerDataManager::ChangeRankFake() {
    auto& rank = gameInfo.rank_info;
    // A rank of 0 is taken as no rank yet; a ranking with a real place stays untouched.
    if (rank.my_rank != 0) return;
    // The player is put in last place. With 100 users the list shows ranks 91 to 99 and then the
    // player at 100; with 5 users it shows 1 to 4 and the player at 5.
    rank.my_rank = rank.count_total_user;
    rank.ranking_list.clear();
    // Up to nine invented players above the player, only at ranks that exist (1 and up).
    for (int above = 9; above >= 1; --above) {
        int place = rank.count_total_user - above;
        if (place < 1) continue;
        PacketRankInfoItem guest;
        guest.user_name = "guest_" + std::to_string(engine::Random::Shared().Range(1000, 10000));
        guest.rank = place;
        rank.ranking_list.push_back(std::move(guest));
    }
    // Added after the others, so the list stays in rising order of rank.
    PacketRankInfoItem me;
    me.user_name = userData.nickname;
    me.uid = userData.uid;
    me.rank = rank.my_rank;
    rank.ranking_list.push_back(std::move(me));
}
