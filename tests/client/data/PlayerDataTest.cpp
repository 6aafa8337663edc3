/*
 * Feeds server records straight into a PlayerDataManager, with no server running, and checks what
 * it then holds, announces and keeps on disk. SetUp fills the item table first, because the
 * player's item entries are laid out by it, and then subscribes to four user values, whose changes
 * collect in heard. The lobby, friend and message tests go through the same manager but read its
 * state back directly. Restart replaces the manager with one loaded from the files, and the
 * subscriptions are not made again on it.
 */
#include "tests/client/data/DataFixture.h"

#include <set>

#include "protocol/JsonMapping.h"

namespace clienttest {
namespace {

// What the lobby's counters hear.
struct Heard {
    // The values in order of arrival, so a repeated notice or a partial sum shows up as an extra
    // entry.
    std::vector<int> coin, exp, level, powerUps;
};

class PlayerData : public DataFixture {
protected:
    void SetUp() override {
        // Must come first: it creates the spec and player managers used below.
        DataFixture::SetUp();
        std::vector<PacketSpecItem> items;
        // Item numbers run from 1 to 7, so item iid sits at index iid - 1 of the player's items.
        for (int iid = 1; iid <= 7; ++iid) items.push_back(PacketSpecItem{iid, "item", 1, ""});
        spec->SetSpecItem(items);
        auto& user = player->userData;
        user.eventCoinChange.Subscribe(this, "c", [this](UserData&, const int& v) { heard.coin.push_back(v); });
        user.eventExpChange.Subscribe(this, "e", [this](UserData&, const int& v) { heard.exp.push_back(v); });
        user.eventLevelChange.Subscribe(this, "l", [this](UserData&, const int& v) { heard.level.push_back(v); });
        user.eventPowerUpCountChange.Subscribe(this, "p",
                                               [this](UserData&, const int& v) { heard.powerUps.push_back(v); });
    }

    // A record with the fields these tests vary; the rest stay at their defaults. The uid is fixed
    // so that a reload can be recognised.
    static PacketUserDataInfo Record(int coin, int level, int exp, std::vector<PacketUserItemInfo> items) {
        PacketUserDataInfo info;
        info.uid = "42";
        info.coin = coin;
        info.level = level;
        info.total_exp = exp;
        info.user_item = std::move(items);
        return info;
    }

    // Item counts in table order, zeros included, so one comparison also catches a count put in
    // the wrong entry.
    std::vector<int> Counts() const {
        std::vector<int> counts;
        for (const auto& item : player->userData.user_item) counts.push_back(item.count);
        return counts;
    }

    Heard heard;
};

TEST_F(PlayerData, RecordFillsOneItemEntryPerPowerUp) {
    player->SetDataByPacketUserDataInfo(Record(10, 2, 50, {{2, 3}, {5, 1}}));
    // Items 2 and 5 land at indexes 1 and 4, the other entries are present with zero, and the
    // total is 3 + 1 = 4.
    EXPECT_EQ(Counts(), (std::vector<int>{0, 3, 0, 0, 1, 0, 0}));
    EXPECT_EQ(player->userData.user_item[4].item_idx, 5);
    EXPECT_EQ(player->userData.PowerUpCount(), 4);
    EXPECT_EQ(player->GetItemCount(2), 3);
    // 9 is beyond the seven items of the table and reads as zero rather than failing.
    EXPECT_EQ(player->GetItemCount(9), 0);
}

// Every member the server sends is held as sent (the items in their table order), so a member
// added to the wire record reaches the game without a copy to forget.
TEST_F(PlayerData, EveryMemberOfTheRecordIsHeld) {
    auto info = protocol::ReadJson<PacketUserDataInfo>(R"({
        "uid": "42", "fb_uid": "fb", "aos_uid": "aos", "ios_uid": "ios", "nickname": "Nick", "tier": 3,
        "level": 9, "coin": 1234, "score": 777, "total_exp": 4321, "count_bingo": 11, "count_game": 12,
        "count_card": 13, "count_mission": 14, "pay_count": 2, "pay_price": 1.98, "ball": 5,
        "first_pay_datetime": "2026-01-02T03:04:05", "last_pay_datetime": "2026-02-03T04:05:06",
        "last_access_datetime": "2026-03-04T05:06:07", "reg_datetime": "2025-12-01T00:00:00",
        "user_item": [{"item_idx": 1, "count": 1}, {"item_idx": 2, "count": 2}, {"item_idx": 3, "count": 3},
                      {"item_idx": 4, "count": 4}, {"item_idx": 5, "count": 5}, {"item_idx": 6, "count": 6},
                      {"item_idx": 7, "count": 7}],
        "user_tier": 2})");
    ASSERT_TRUE(info) << info.ErrorText();
    // Guards the fixture itself: a member left at its default would compare equal even if it were
    // never copied. A member added to the packet fails here until the text above gives it a value.
    const auto sent = protocol::ToJson(*info), defaults = protocol::ToJson(PacketUserDataInfo{});
    for (const auto& [name, value] : sent.items())
        EXPECT_NE(value, defaults[name]) << name << " is left at its default in the fixture";
    player->SetDataByPacketUserDataInfo(*info);
    // The cast to the wire type leaves out what UserData adds, so both sides hold the same
    // members.
    EXPECT_EQ(protocol::ToJson(static_cast<const PacketUserDataInfo&>(player->userData)), protocol::ToJson(*info));
    // 1 + 2 + ... + 7 = 28.
    EXPECT_EQ(player->userData.PowerUpCount(), 28);
}

TEST_F(PlayerData, RecordWithoutItemsLeavesNone) {
    player->SetDataByPacketUserDataInfo(Record(10, 2, 50, {{1, 2}}));
    // A record replaces the items and does not merge with them: item 1, now absent, falls from 2
    // to 0.
    player->SetDataByPacketUserDataInfo(Record(10, 2, 50, {}));
    EXPECT_EQ(Counts(), std::vector<int>(7, 0));
    EXPECT_EQ(player->userData.PowerUpCount(), 0);
}

TEST_F(PlayerData, ItemsOutsideTheTableAreSkipped) {
    // 0 and 8 lie just outside the table on either side, so neither gets an entry or adds to the
    // total.
    player->SetDataByPacketUserDataInfo(Record(0, 1, 0, {{0, 5}, {8, 5}, {3, 2}}));
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(player->userData.PowerUpCount(), 2);
}

TEST_F(PlayerData, EachValueTellsItsSubscribersOncePerRealChange) {
    player->SetDataByPacketUserDataInfo(Record(100, 3, 250, {{2, 3}, {5, 1}}));
    EXPECT_EQ(heard.level, std::vector<int>{3});
    EXPECT_EQ(heard.coin, std::vector<int>{100});
    EXPECT_EQ(heard.exp, std::vector<int>{250});
    EXPECT_EQ(heard.powerUps, std::vector<int>{4}) << "the total once, not each partial sum";

    heard = {};
    // The same record again: setting a value to what it already is must stay silent, for the item
    // total too.
    player->SetDataByPacketUserDataInfo(Record(100, 3, 250, {{2, 3}, {5, 1}}));
    EXPECT_TRUE(heard.coin.empty() && heard.exp.empty() && heard.level.empty() && heard.powerUps.empty());

    // Coins alone differ, so coins alone are announced.
    player->SetDataByPacketUserDataInfo(Record(90, 3, 250, {{2, 3}, {5, 1}}));
    EXPECT_EQ(heard.coin, std::vector<int>{90});
    EXPECT_TRUE(heard.level.empty());

    heard = {};
    player->UseItem(2, 1);
    // Using one item takes the total from 4 to 3; the event carries the total, not the count of
    // item 2.
    EXPECT_EQ(heard.powerUps, std::vector<int>{3});
    EXPECT_EQ(player->GetItemCount(2), 2);
    player->UseItem(0, 1);  // no such entry: nothing happens
    // Still the single entry left by the UseItem above.
    EXPECT_EQ(heard.powerUps.size(), 1u);
}

TEST_F(PlayerData, AppliedRecordIsStoredAtOnce) {
    player->SetDataByPacketUserDataInfo(Record(77, 4, 123, {{1, 2}}));
    // Nothing is saved explicitly before the reload, so what comes back was written when the
    // record was applied.
    Restart();
    EXPECT_EQ(player->userData.uid, "42");
    EXPECT_EQ(player->userData.Coin(), 77);
    EXPECT_EQ(player->userData.PowerUpCount(), 2);
    EXPECT_EQ(player->userData.user_item.at(0).count, 2);
}

// ---- the lobby state

PacketGetGameInfo Board(int myRank, int total) {
    // A rank of 0 stands for a player without a place; the list is left empty for the manager to
    // fill.
    PacketGetGameInfo info;
    info.rank_info.my_rank = myRank;
    info.rank_info.count_total_user = total;
    return info;
}

std::vector<int> Ranks(const PacketRankInfo& board) {
    std::vector<int> ranks;
    for (const auto& row : board.ranking_list) ranks.push_back(row.rank);
    return ranks;
}

TEST_F(PlayerData, EmptyBoardShowsThePlayerLastAmongTen) {
    player->userData.nickname = "Me";
    player->SetGameInfoData(Board(0, 500));
    const auto& board = player->gameInfo.rank_info;
    EXPECT_EQ(board.my_rank, 500);
    // Ten rows ending at the player, who takes the last of 500 places: 500 - 9 = 491 up to 500.
    EXPECT_EQ(Ranks(board), (std::vector<int>{491, 492, 493, 494, 495, 496, 497, 498, 499, 500}));
    EXPECT_EQ(board.ranking_list.back().user_name, "Me");
    // The nine rows above the player carry invented names.
    for (int i = 0; i < 9; ++i) {
        const auto& name = board.ranking_list[i].user_name;
        // rfind from position 0 is a starts-with test. It has to stop the test on failure, since
        // stoi below throws on text that is not a number; 6 is the length of the prefix.
        ASSERT_EQ(name.rfind("guest_", 0), 0u) << name;
        int number = std::stoi(name.substr(6));
        EXPECT_GE(number, 1000);
        EXPECT_LE(number, 9999);
    }
}

TEST_F(PlayerData, SmallBoardInventsNoRankBelowOne) {
    player->SetGameInfoData(Board(0, 4));
    // With 4 players the ten rows shrink to four, since going back nine places from 4 would give
    // ranks below 1.
    EXPECT_EQ(Ranks(player->gameInfo.rank_info), (std::vector<int>{1, 2, 3, 4}));
    player->SetGameInfoData(Board(0, 0));
    EXPECT_EQ(Ranks(player->gameInfo.rank_info), std::vector<int>{0}) << "only the player's own row";
}

TEST_F(PlayerData, BoardWithAPlaceStaysAsReceived) {
    // A rank other than 0 switches the filling off, even though the list has one row and the
    // player is not in it.
    auto info = Board(12, 500);
    info.rank_info.ranking_list.push_back(PacketRankInfoItem{"A", "a", "", 11, 9});
    player->SetGameInfoData(info);
    EXPECT_EQ(Ranks(player->gameInfo.rank_info), std::vector<int>{11});
    Restart();
    EXPECT_EQ(player->gameInfo.rank_info.my_rank, 12);
    EXPECT_EQ(player->gameInfo.rank_info.ranking_list.at(0).user_name, "A");
}

TEST_F(PlayerData, CompletedPuzzlesNeedEveryPiece) {
    std::vector<PacketSpecPuzzle> puzzles(3);
    for (int i = 0; i < 3; ++i) {
        puzzles[i].pid = i + 1;
        puzzles[i].max_puzzle = 16;
    }
    spec->SetSpecPuzzle(puzzles);
    auto pieces = [](int n) {
        std::vector<int> parts;
        for (int i = 0; i < n; ++i) parts.push_back(i);
        return parts;
    };
    // Puzzles 1 and 2 have all 16 pieces and count whatever their last field holds; 3 is one piece
    // short, and 9 is full but missing from the puzzle table. That makes 2.
    player->gameInfo.user_puzzle_info = {{1, pieces(16), 0},
                                         {2, pieces(16), 1},
                                         {3, pieces(15), 0},
                                         {9, pieces(16), 0}};
    EXPECT_EQ(player->GetCompletedPuzzleCount(), 2);
    ASSERT_NE(player->GetUnlockedPuzzleParts(3), nullptr);
    EXPECT_EQ(player->GetUnlockedPuzzleParts(3)->size(), 15u);
    // Null means the player has no entry for that puzzle, so callers must check before using the
    // result.
    EXPECT_EQ(player->GetUnlockedPuzzleParts(4), nullptr);
}

// ---- friends and messages

PacketFriendListItem Friend(const std::string& uid) { return PacketFriendListItem{uid, "", "name-" + uid, ""}; }

TEST_F(PlayerData, AbsentListsKeepTheOnesHeld) {
    player->SetDataFriendRecommendList(std::vector{Friend("a")});
    // No list at all means nothing to update, while an empty list is real data and clears the one
    // held.
    player->SetDataFriendRecommendList(std::nullopt);
    EXPECT_EQ(player->friend_recommended_list.size(), 1u);
    player->SetDataFriendRecommendList(std::vector<PacketFriendListItem>{});
    EXPECT_TRUE(player->friend_recommended_list.empty());
}

TEST_F(PlayerData, AnsweredFriendRequestMovesTheEntryOnce) {
    player->SetDataFriendRecommendList(std::vector{Friend("a"), Friend("b")});
    player->MoveRecommendedToRequested("b");
    // The entry has already left the recommended list, so there is nothing to move and no
    // duplicate appears.
    player->MoveRecommendedToRequested("b");  // a second answer for the same player
    ASSERT_EQ(player->friend_requested_list.size(), 1u);
    EXPECT_EQ(player->friend_requested_list[0].uid, "b");
    ASSERT_EQ(player->friend_recommended_list.size(), 1u);
    EXPECT_EQ(player->friend_recommended_list[0].uid, "a");
}

TEST_F(PlayerData, AnsweredBallRequestMovesTheFriendOnce) {
    player->SetDataFriendUidList(std::vector{Friend("x")});
    player->MoveFriendToRequestedBingo("x");
    player->MoveFriendToRequestedBingo("x");
    // An unknown uid must not create an entry; the list still has one row below.
    player->MoveFriendToRequestedBingo("nobody");
    EXPECT_TRUE(player->friend_uid_list.empty());
    ASSERT_EQ(player->friend_requested_bingo_list.size(), 1u);
    EXPECT_EQ(player->friend_requested_bingo_list[0].nickname, "name-x");
}

TEST_F(PlayerData, AcceptedMessageIsRemovedByItsId) {
    // The first field is the id that RemoveUserMessage matches; it is not a position in the list.
    PacketUserMessageItem first{1, 3, "s", "", "", "first", ""};
    PacketUserMessageItem second{2, 3, "s", "", "", "second", ""};
    player->SetDataUserMessages(std::vector{first, second});
    player->RemoveUserMessage(2);
    ASSERT_EQ(player->userMessages.size(), 1u);
    EXPECT_EQ(player->userMessages[0].message, "first");
    // Removing the same id again finds no match and leaves the other message in place.
    player->RemoveUserMessage(2);
    EXPECT_EQ(player->userMessages.size(), 1u);
}

}  // namespace
}  // namespace clienttest
