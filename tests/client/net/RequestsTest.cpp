/*
 * Sends real request classes through a NetworkManager to the loopback server and checks both
 * directions: the JSON that leaves, and what the callers get to see of the answers. The usual
 * order is to set a token where the command needs one, send, poll until nothing is in flight, and
 * then read the recorded body. The parameterized suites cover what happens when an answer carries
 * a non-zero code or lacks its table.
 */
#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsLobby.h"
#include "client/net/NetRequestsMatch.h"
#include "client/net/NetRequestsSpec.h"
#include "protocol/WireNumbers.h"
#include "tests/client/net/NetFixture.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace clienttest {
namespace {

using Json = nlohmann::json;

class Requests : public NetFixture {
protected:
    // Parses the latest recorded body, or gives a null value when nothing has arrived, so a
    // comparison fails instead of reading past an empty list.
    Json LastBody() {
        auto seen = server.Requests();
        return seen.empty() ? Json() : Json::parse(seen.back().body);
    }
};

TEST_F(Requests, FirstGuestSignInCarriesTheFreshInstallationsEnvelope) {
    net->SetPushPlayerId("push-9");
    NetRequestUserLogin::Request(protocol::SocialType::Guest, "", "", [](const ResPacketUserLogin&) {});
    PollAll();
    // The whole object is compared, so an extra member fails the test just like a missing one. The
    // guest type travels as the number 1, and the empty social fields are sent, not left out.
    Json expected =
        {{"uid", "10002"},    {"platform", "android"}, {"device_id", "device-abc"}, {"user_version", "1.2.3"},
         {"social_type", 1},  {"social_id", ""},       {"social_name", ""},         {"onesignal_player_id", "push-9"},
         {"social_proof", ""}};
    EXPECT_EQ(LastBody(), expected);
    EXPECT_EQ(server.Paths().back(), "/api/v1/user/login");
}

TEST_F(Requests, EnvelopeTakesTheUidAtTheMomentTheRecordIsBuilt) {
    net->SetToken("tok");
    // The manager was built while uid was still "10002" and holds a callback that reads this
    // field, so the new value must show up without building another manager.
    uid = "5150";
    NetRequestBuyItem::Request(3, [](const ResPacketBuyItem&) {});
    PollAll();
    EXPECT_EQ(LastBody()["uid"], "5150");
    EXPECT_EQ(LastBody()["sid"], 3);
}

TEST_F(Requests, ProfileRequestSendsOnlyTheFriendsUid) {
    net->SetToken("tok");
    NetRequestUserInfo::Request("friend-42", [](const ResPacketUserInfo&) {});
    PollAll();
    auto body = server.Requests().back().body;
    EXPECT_EQ(LastBody()["uid"], "friend-42");
    // Searches the raw text, so the player's own uid would be found under whatever member name it
    // was sent.
    EXPECT_EQ(body.find("10002"), std::string::npos);
}

TEST_F(Requests, ArgumentsTravelUnderTheirWireNames) {
    net->SetToken("tok");
    NetRequestUserAddFriend::Request("u1", [](const ResPacketUserAddFriend&) {});
    NetRequestUserRequestBingo::Request("u2", [](const ResPacketUserRequestBingo&) {});
    NetRequestUserMessageAccept::Request(7, [](const ResPacketUserMessageAccept&) {});
    NetRequestGameStart::Request(4, [](const ResPacketGameStart&) {});
    NetRequestSetUserPayment::Request("coin_59", protocol::PurchaseType::Coins, "0.99", "USD", "receipt-text",
                                      [](const ResPacketSetUserPayment&) {});
    PollAll();
    std::map<std::string, Json> bodies;
    // The five requests are in flight together and may arrive in another order, so they are looked
    // up by path. This works because no two of them share one.
    for (const auto& seen : server.Requests()) bodies[seen.path] = Json::parse(seen.body);
    EXPECT_EQ(bodies["/api/v1/user/message_add_friend"]["friend_uid"], "u1");
    EXPECT_EQ(bodies["/api/v1/user/message_request_bingo"]["friend_uid"], "u2");
    EXPECT_EQ(bodies["/api/v1/user/message_accept"]["mid"], 7);
    EXPECT_EQ(bodies["/api/v1/game/game_start"]["count_user_card"], 4);
    const Json& pay = bodies["/api/v1/shop/set_user_payment"];
    EXPECT_EQ(pay["product_id"], "coin_59");
    EXPECT_EQ(pay["type"], 1);
    EXPECT_EQ(pay["currency_price"], "0.99");
    EXPECT_EQ(pay["currency_code"], "USD");
    EXPECT_EQ(pay["receipt"], "receipt-text");
}

// Game values pass through as the match filled them in, with repeated items kept, while uid,
// device_id and platform come from the manager.
TEST_F(Requests, MatchEndSendsTheSettlementWithTheEnvelope) {
    net->SetToken("tok");
    ReqPacketGameEnd settlement;
    settlement.game_key = 991;
    settlement.is_double_coin = 1;
    settlement.add_coin = 12;
    settlement.uid = "not-the-player";  // the transport's envelope replaces whatever the match left
    settlement.item_index_list = {3, 3};
    NetRequestGameEnd::Request(settlement, [](const ResPacketGameEnd&) {});
    PollAll();
    Json body = LastBody();
    EXPECT_EQ(body["game_key"], 991);
    EXPECT_EQ(body["is_double_coin"], 1);
    EXPECT_EQ(body["add_coin"], 12);
    EXPECT_EQ(body["item_index_list"], Json::array({3, 3}));
    EXPECT_EQ(body["part_no_array"], Json::array()) << "no piece unlocked is an empty array, not null";
    EXPECT_EQ(body["uid"], "10002");
    EXPECT_EQ(body["device_id"], "device-abc");
    EXPECT_EQ(body["platform"], "android");
}

TEST_F(Requests, AccountResetIsNeverSentWithoutAConfiguredPassword) {
    net->SetToken("tok");
    NetRequestResetUser::Request([](const ResPacketResetUser&) {});
    PollAll();
    // Without a password the command stops on the client: the poll ends with nothing recorded by
    // the server.
    EXPECT_TRUE(server.Requests().empty());

    NetSettings settings = SettingsFor(server.Url());
    settings.adminPassword = "from-config";
    // The token belongs to the manager, so the new one needs it set again. The server and its
    // request list stay, but the first attempt left no entry there, so the last body must come
    // from the second.
    MakeManager(settings);
    net->SetToken("tok");
    NetRequestResetUser::Request([](const ResPacketResetUser&) {});
    PollAll();
    EXPECT_EQ(LastBody()["password"], "from-config");
}

// The callers' convention for a non-zero code.
struct RefusalCase {
    const char* name;
    // Taken from the command's own onRefusal constant, so changing a command's policy fails its
    // row below.
    OnRefusal policy;
    // What Refused returns: true means the caller must not go on to use the answer.
    bool stops;
    // Whether the refusal also fires the connection-lost hook.
    bool losesConnection;
};

// NetFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Refusals : public NetFixture, public testing::WithParamInterface<RefusalCase> {};

// Calls Refused directly, with no exchange. The hook count is read before the code 0 call, so it
// reflects the refusal alone.
TEST_P(Refusals, FollowTheCommandsConvention) {
    ResPacketBase refused;
    refused.code = 7;
    EXPECT_EQ(net->Refused(refused, GetParam().policy), GetParam().stops);
    EXPECT_EQ(lost.size(), GetParam().losesConnection ? 1u : 0u);
    EXPECT_FALSE(net->Refused(ResPacketBase{}, GetParam().policy)) << "code 0 never stops a caller";
}

// The rows show three outcomes: stop and lose the connection, stop with the connection kept, and
// carry on despite the code, as game_info does.
INSTANTIATE_TEST_SUITE_P(
    Convention, Refusals,
    testing::Values(RefusalCase{"login", NetRequestUserLogin::onRefusal, true, true},
                    RefusalCase{"spin", NetRequestLobbySpin::onRefusal, true, true},
                    RefusalCase{"game_end", NetRequestGameEnd::onRefusal, true, true},
                    RefusalCase{"friend_list", NetRequestUserFriendList::onRefusal, true, true},
                    RefusalCase{"add_friend", NetRequestUserAddFriend::onRefusal, true, false},
                    RefusalCase{"message_delete", NetRequestUserMessageDelete::onRefusal, true, false},
                    RefusalCase{"daily_bingo", NetRequestGetDailyBingoData::onRefusal, true, false},
                    RefusalCase{"call_ball", NetRequestCallBall::onRefusal, true, false},
                    RefusalCase{"game_info", NetRequestGetGameInfo::onRefusal, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The body has no envelope, so the rows must land in data and code must keep its 0. The command
// goes out without a token.
TEST_F(Requests, VersionListArrivesAsABareArray) {
    server.Answer("/api/v1/spec/get_spec_data_version",
                  {200, R"([{"seq":1,"table_name":"exp","table_version":3,"m_date":"2024-01-01T00:00:00"}])"});
    std::optional<ResPacketGetSpecDataVersion> answer;
    NetRequestGetSpecDataVersion::Request([&](const ResPacketGetSpecDataVersion& res) { answer = res; });
    PollAll();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, 0);
    ASSERT_EQ(answer->data.size(), 1u);
    EXPECT_EQ(answer->data[0].table_version, 3);
    EXPECT_FALSE(server.Requests().back().hasAuthorization);
}

// The one-table commands share a path, so the server finds this answer by the "rank" in the body;
// a wrong name there would miss it.
TEST_F(Requests, OneTableRequestNamesItsTable) {
    server.AnswerTable("rank", {200, R"([{"rid":1,"tier":2}])"});
    std::optional<ResPacketGetSpecData_Rank> answer;
    NetRequestGetSpecData_Rank::Request([&](const ResPacketGetSpecData_Rank& res) { answer = res; });
    PollAll();
    EXPECT_EQ(LastBody()["data"], "rank");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->spec_rank.size(), 1u);
    EXPECT_EQ(answer->spec_rank[0].tier, 2);
}

// A spec answer the title scene would apply without looking: refused, or without its table.
struct SpecRefusal {
    const char* name;
    std::string path;
    std::string table;  // for the one-table path
    Canned canned;
};

class SpecRefusals : public NetFixture, public testing::WithParamInterface<SpecRefusal> {};

TEST_P(SpecRefusals, NeverReachTheCaller) {
    const auto& c = GetParam();
    if (c.table.empty())
        server.Answer(c.path, c.canned);
    else
        server.AnswerTable(c.table, c.canned);
    bool called = false;
    // The request has to match the path of the row. The last branch asks for the exp table, so a
    // row for another table would need a branch of its own.
    if (c.path == "/api/v1/spec/get_spec_all_data")
        NetRequestGetSpecData_All::Request([&](const ResPacketGetSpecData_All&) { called = true; });
    else if (c.path == "/api/v1/spec/get_spec_data_version")
        NetRequestGetSpecDataVersion::Request([&](const ResPacketGetSpecDataVersion&) { called = true; });
    else
        NetRequestGetSpecData_Exp::Request([&](const ResPacketGetSpecData_Exp&) { called = true; });
    PollAll();
    EXPECT_FALSE(called);
    EXPECT_EQ(lost.size(), 1u);
}

// Holds the ten tables as empty arrays, without outer braces so that a row can put a code in
// front. With no table missing, code 5 is the one reason left to refuse that answer.
const std::string kAllTables =
    R"("option":[],"exp":[],"item":[],"puzzle":[],"spin":[],"rank":[],"shop_coin":[],"shop_item":[],"shop_starter":[],"daily_mission":[])";

// The second row is the reverse of the first: code 0, but option is the one table present. The
// others put an error object or null where a bare array is due.
INSTANTIATE_TEST_SUITE_P(
    Spec, SpecRefusals,
    testing::Values(
        SpecRefusal{"all_tables_refused",
                    "/api/v1/spec/get_spec_all_data",
                    "",
                    {200, R"({"code":5,)" + kAllTables + "}"}},
        SpecRefusal{"all_tables_without_one", "/api/v1/spec/get_spec_all_data", "", {200, R"({"code":0,"option":[]})"}},
        SpecRefusal{"table_as_error_object", "/api/v1/spec/get_spec_data", "exp", {200, R"({"code":3})"}},
        SpecRefusal{"table_null", "/api/v1/spec/get_spec_data", "exp", {200, "null"}},
        SpecRefusal{"versions_as_error_object", "/api/v1/spec/get_spec_data_version", "", {200, R"({"code":2})"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace clienttest
