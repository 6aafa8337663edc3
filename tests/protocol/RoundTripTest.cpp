// Every record, filled with a distinct value in every listed member, must read back exactly
// what was written: a type that writes what it cannot read, or two fields sharing one wire
// name, shows up here. (The golden tests catch a member left off a field list.)
#include "protocol/AccountRecords.h"
#include "protocol/JsonMapping.h"
#include "protocol/LobbyRecords.h"
#include "protocol/MatchRecords.h"
#include "protocol/SpecData.h"
#include "protocol/SpecRecords.h"

#include <gtest/gtest.h>

namespace {

// Gives the members of a record numbered values, then lets the tests write the record, read it
// back and write it again. VisitFields hands each member to the call operator, which picks a Fill
// overload by type; lists, optionals and nested records lead back into Fill. One counter runs
// through all levels, so numbers stay distinct across nested records too. The typed tests repeat
// this for each type in AllRecords, once filled and once with defaults.
class Filler {
public:
    template <class F>
    void operator()(const char*, F& field) {
        Fill(field);
    }

    // Counting starts at 1, so a filled number is never 0 and cannot be mistaken for a member left
    // at zero.
    void Fill(int& value) { value = ++_next; }
    // A bool has no distinct values to offer, so two bools swapped with each other would go
    // unnoticed.
    void Fill(bool& value) { value = true; }
    // The quarter makes the value fractional, so reading it as a whole number would show. It is
    // also exact in binary, so it survives the trip through text unchanged.
    void Fill(double& value) { value = ++_next + 0.25; }
    void Fill(std::string& value) { value = std::string("s").append(std::to_string(++_next)); }
    void Fill(protocol::DateTime& value) {
        // Each step adds one hour and seven seconds, so hours and seconds both change: a counter
        // of 1 gives 1700003607. Whole seconds are used because the text form keeps no fraction.
        // The sum is computed in int, which leaves room for more than 120,000 steps.
        value = std::chrono::sys_seconds{std::chrono::seconds{1700000000 + 3607 * ++_next}};
    }
    // A grid has a fixed size, so its cells are filled in place without a resize.
    void Fill(protocol::Grid& grid) {
        for (auto& row : grid)
            for (int& cell : row) cell = ++_next;
    }
    template <class T>
    void Fill(std::vector<T>& values) {
        // Two elements, filled with different numbers, reveal a lost entry or a changed order,
        // which a single one could not.
        values.resize(2);
        for (auto& value : values) Fill(value);
    }
    template <class T>
    void Fill(std::optional<T>& value) {
        // The optional must hold a value first; left empty, its content would never be tested
        // here. The default test covers the empty case.
        value.emplace();
        Fill(*value);
    }
    // The constraint limits this overload to types with a field list, and the visit passes this
    // same object on so that the count continues.
    template <protocol::WireRecord T>
    void Fill(T& record) {
        T::VisitFields(record, *this);
    }

private:
    int _next = 0;
};

// Counts only the direct members of a record. It does not descend into nested ones, which matches
// the size of the outer JSON object.
struct FieldCounter {
    template <class F>
    void operator()(const char*, F&) {
        ++count;
    }
    std::size_t count = 0;
};

// The fixture is empty and exists to carry the type parameter. A new record is tested only once it
// is added to the list below.
template <class T>
class RoundTrip : public testing::Test {};

using AllRecords = testing::Types<
    // envelope and shared records
    ReqPacketBase, ResPacketBase, PacketUserItemInfo, PacketBingoDataInfo, PacketGameStartInfo, PacketUserDataInfo,
    PacketCommonReward, PacketUserLevelUpInfo, PacketRankInfo, PacketRankInfoItem, PacketUserRankTier,
    PacketUserPuzzleInfo, PacketDailyMissionInfo, PacketUserMission, PacketFriendListItem, PacketGetGameInfo,
    // account and social
    ReqPacketUserLogin, ReqPacketUserInfo, ReqPacketUserFriendList, ReqPacketUserAddFriend, ReqPacketUserMessage,
    ReqPacketUserMessageAccept, ReqPacketUserMessageDelete, ReqPacketUserRequestBingo, ReqPacketResetUser,
    PacketUserLoginInfo, PacketUserFriendList, PacketUserInfo, PacketUserMessageItem, PacketUserMessage,
    PacketMessageAcceptResult, PacketMessageAccept, ResPacketUserLogin, ResPacketUserInfo, ResPacketUserFriendList,
    ResPacketUserAddFriend, ResPacketUserMessage, ResPacketUserMessageAccept, ResPacketUserMessageDelete,
    ResPacketUserRequestBingo, ResPacketResetUser,
    // match and daily bingo
    ReqPacketGameStart, ReqPacketGameEnd, ReqPacketGamePuzzleClaim, ReqPacketGetDailyBingoData, ReqPacketCallBall,
    PacketGameEndInfo, PacketGamePuzzleClaim, PacketDailyBingoData, PacketCallBallRewardList, PacketCallBallData,
    ResPacketGameStart, ResPacketGameEnd, ResPacketGamePuzzleClaim, ResPacketGetDailyBingoData, ResPacketCallBall,
    // lobby and shop
    ReqPacketGetGameInfo, ReqPacketLobbySpin, ReqPacketDailyMissionReward, ReqPacketBuyItem, ReqPacketAdReward,
    ReqPacketSetUserPayment, PacketRewardData, PacketLobbySpin, PacketDailyMissionReward, PacketBuyItemInfo,
    PacketAdReward, PacketSetUserPaymentInfo, ResPacketGetGameInfo, ResPacketLobbySpin, ResPacketDailyMissionReward,
    ResPacketBuyItem, ResPacketAdReward, ResPacketSetUserPayment,
    // spec tables
    PacketSpecDataVersion, PacketSpecOption, PacketSpecExp, PacketSpecItem, PacketSpecPuzzle, PacketSpecSpinItem,
    PacketSpecRank, PacketSpecShopCoin, PacketSpecShopItem, PacketSpecStarterPack, PacketSpecMission,
    ReqPacketGetSpecDataVersion, ReqPacketGetSpecData_All, ReqPacketGetSpecData, ReqPacketGetSpecData_Option,
    ReqPacketGetSpecData_Exp, ReqPacketGetSpecData_Item, ReqPacketGetSpecData_Puzzle, ReqPacketGetSpecData_Spin,
    ReqPacketGetSpecData_Rank, ReqPacketGetSpecData_ShopCoin, ReqPacketGetSpecData_ShopItem,
    ReqPacketGetSpecData_StarterPack, ReqPacketGetSpecData_Mission, ResPacketGetSpecDataVersion,
    ResPacketGetSpecData_All, ResPacketGetSpecData_Option, ResPacketGetSpecData_Exp, ResPacketGetSpecData_Item,
    ResPacketGetSpecData_Puzzle, ResPacketGetSpecData_Spin, ResPacketGetSpecData_Rank, ResPacketGetSpecData_ShopCoin,
    ResPacketGetSpecData_ShopItem, ResPacketGetSpecData_StarterPack, ResPacketGetSpecData_Mission,
    // the client's cached tables
    SpecSpinItem, SpecSpin, SpecData>;

TYPED_TEST_SUITE(RoundTrip, AllRecords);

TYPED_TEST(RoundTrip, ReadsBackEveryMember) {
    TypeParam original;
    // A fresh Filler per type starts the numbering at 1 again, so the values do not depend on
    // which tests ran before.
    Filler{}.Fill(original);
    std::string written = protocol::WriteJson(original);

    FieldCounter counter;
    TypeParam::VisitFields(original, counter);
    // A JSON object keeps one entry per name, so five fields of which two share a name would give
    // a size of 4 against a count of 5.
    EXPECT_EQ(protocol::ToJson(original).size(), counter.count) << "two fields share a wire name: " << written;

    auto back = protocol::ReadJson<TypeParam>(written);
    ASSERT_TRUE(back) << back.ErrorText();
    // Comparing text needs no equality operator on the records. A member lost while reading would
    // return to its default and change the second text.
    EXPECT_EQ(protocol::WriteJson(*back), written);
}

// Covers what the filled record cannot: empty lists, optionals without a value and default dates
// must also be written in a form the reader accepts.
TYPED_TEST(RoundTrip, DefaultRecordReadsBack) {
    std::string written = protocol::WriteJson(TypeParam{});
    auto back = protocol::ReadJson<TypeParam>(written);
    ASSERT_TRUE(back) << back.ErrorText();
    EXPECT_EQ(protocol::WriteJson(*back), written);
}

}  // namespace
