/*
 * Exercises the path of a command through NetworkManager: the send, the exchange, and the delivery
 * of the answer from Poll. A command ends either in its callback or in the connection-lost hook,
 * and the tests count both to show that one excludes the other. Tests that need other settings
 * build a second manager first and set the token again, since it is kept per manager.
 */
#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsLobby.h"
#include "client/net/NetRequestsSpec.h"
#include "protocol/WireNumbers.h"
#include "tests/client/net/NetFixture.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace clienttest {
namespace {

using Json = nlohmann::json;
constexpr const char* kGameInfo = "/api/v1/lobby/game_info";
constexpr const char* kLogin = "/api/v1/user/login";

class Transport : public NetFixture {};

TEST_F(Transport, SignInAnswerReachesTheCallerInTheFrameLoop) {
    server.Answer(kLogin, {200, R"({"code":0,"data":{"token":"t1","user":{"uid":"77","coin":40}}})"});
    std::optional<ResPacketUserLogin> answer;
    NetRequestUserLogin::Request(protocol::SocialType::Guest, "", "",
                                 [&](const ResPacketUserLogin& res) { answer = res; });
    EXPECT_FALSE(answer) << "answers arrive from Poll, never inside the send";
    PollAll();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->data.user.uid, "77");
    EXPECT_EQ(answer->data.user.coin, 40);
    EXPECT_TRUE(lost.empty());
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].hasAuthorization);
}

// The hook has fired by the time Request returns, before any poll, and the server has nothing on
// record.
TEST_F(Transport, TokenCommandBeforeSignInLosesTheConnectionWithoutAnExchange) {
    bool called = false;
    NetRequestGetGameInfo::Request([&](const ResPacketGetGameInfo&) { called = true; });
    EXPECT_EQ(lost.size(), 1u);
    PollAll();
    EXPECT_FALSE(called);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Transport, TokenCommandCarriesTheBearerToken) {
    net->SetToken("abc.def");
    NetRequestGetGameInfo::Request([](const ResPacketGetGameInfo&) {});
    PollAll();
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].authorization, "Bearer abc.def");
    EXPECT_TRUE(lost.empty());
}

TEST_F(Transport, TwoCommandsOfOneFrameBothComplete) {
    net->SetToken("tok");
    server.Answer(kGameInfo, {200, R"({"code":0,"data":{"user_spin_tier":4}})"});
    server.Answer("/api/v1/lobby/daily_spin", {200, R"({"code":0,"data":{"reward_data":{"spin_no":8}}})"});
    // Both start at -1, a value neither the server's answers nor a zero default would leave, so a
    // callback that did not run shows up.
    int tier = -1, slot = -1;
    NetRequestGetGameInfo::Request([&](const ResPacketGetGameInfo& res) { tier = res.data.user_spin_tier; });
    NetRequestLobbySpin::Request(protocol::SpinKind::Free,
                                 [&](const ResPacketLobbySpin& res) { slot = res.data.reward_data.spin_no; });
    PollAll();
    EXPECT_EQ(tier, 4);
    EXPECT_EQ(slot, 8);
}

// The exception must not escape Poll. It counts as one lost connection for its own command, while
// the second command still gets its answer.
TEST_F(Transport, ThrowingHandlerLeavesTheOtherAnswersOfItsFrame) {
    net->SetToken("tok");
    int completed = 0;
    NetRequestGetGameInfo::Request([&](const ResPacketGetGameInfo&) { throw std::runtime_error("handler bug"); });
    NetRequestGetGameInfo::Request([&](const ResPacketGetGameInfo&) { ++completed; });
    PollAll();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(lost.size(), 1u);
}

TEST_F(Transport, ServerOverrideReplacesTheConfiguredBase) {
    MakeManager(SettingsFor("http://127.0.0.1:9"));
    // The trailing slash is dropped. The command paths begin with one, so keeping it would put two
    // in a row.
    net->SetServerUrl(server.Url() + "/");
    EXPECT_EQ(net->URL(), server.Url());
    bool called = false;
    NetRequestGetSpecDataVersion::Request([&](const ResPacketGetSpecDataVersion&) { called = true; });
    server.Answer("/api/v1/spec/get_spec_data_version", {200, "[]"});
    PollAll();
    EXPECT_TRUE(called);
}

// The second entry of the list is the one used, which is why the fixture puts its live server
// there and an unused address first. Nothing is sent here.
TEST_F(Transport, ReleaseBaseIsTheOneInUse) {
    NetSettings settings;
    settings.strURLLists = {"http://dev.invalid", "https://release.invalid/"};
    NetworkManager manager(settings, {}, [] { return std::string(); });
    EXPECT_EQ(manager.URL(), "https://release.invalid");
}

// A null date is a legal answer and must read as an empty optional, not as a wrong type that would
// lose the connection. The second date checks that the form with a space still reads as a value.
TEST_F(Transport, NullDateTimeReadsAsNone) {
    net->SetToken("tok");
    server.Answer(
        "/api/v1/shop/buy_item",
        {200,
         R"({"code":0,"data":{"user":{"coin":5,"last_pay_datetime":null,"reg_datetime":"2024-03-01 09:30:00"}}})"});
    std::optional<ResPacketBuyItem> answer;
    NetRequestBuyItem::Request(2, [&](const ResPacketBuyItem& res) { answer = res; });
    PollAll();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->data.user.last_pay_datetime);
    EXPECT_TRUE(answer->data.user.reg_datetime);
    EXPECT_TRUE(lost.empty());
}

// Every answer the caller cannot use ends the command on the connection-lost path: the
// callback never runs and the hook fires once.
struct BadAnswer {
    const char* name;
    Canned canned;
};

class BadAnswers : public NetFixture, public testing::WithParamInterface<BadAnswer> {};

TEST_P(BadAnswers, TakeTheConnectionLostPath) {
    NetSettings settings = SettingsFor(server.Url());
    // 65,536 bytes is far below the huge_body row with its 1,048,576 characters of padding, while
    // the other rows stay well under the limit and fail for their own reasons.
    settings.maxAnswerBytes = 64 * 1024;
    MakeManager(settings);
    net->SetToken("tok");
    server.Answer(kGameInfo, GetParam().canned);
    bool called = false;
    NetRequestGetGameInfo::Request([&](const ResPacketGetGameInfo&) { called = true; });
    PollAll();
    EXPECT_FALSE(called);
    EXPECT_EQ(lost.size(), 1u);
}

// The rows fail at different stages. http_500 carries a body that would pass, so its status alone
// must reject it; bare_null is valid JSON but no object; wrong_member_type parses and then fails
// on "four" where a number is due.
INSTANTIATE_TEST_SUITE_P(
    Transport, BadAnswers,
    testing::Values(BadAnswer{"not_json", {200, "<html>gateway</html>"}},
                    BadAnswer{"truncated_json", {200, R"({"code":0,"data":{"rank_info":{"my_rank":)"}},
                    BadAnswer{"wrong_member_type", {200, R"({"code":0,"data":{"user_spin_tier":"four"}})"}},
                    BadAnswer{"bare_null", {200, "null"}},
                    BadAnswer{"huge_body", {200, R"({"code":0,"pad":")" + std::string(1024 * 1024, 'x') + R"("})"}},
                    BadAnswer{"http_500", {500, R"({"code":0})"}}, BadAnswer{"http_404", {404, "not found"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the exchange is attempted and fails on connecting, unlike the missing token, which stops a
// command before it is sent.
TEST_F(Transport, RefusedConnectionLosesTheConnection) {
    MakeManager(SettingsFor("http://127.0.0.1:1"));
    bool called = false;
    NetRequestUserLogin::Request(protocol::SocialType::Guest, "", "",
                                 [&](const ResPacketUserLogin&) { called = true; });
    PollAll();
    EXPECT_FALSE(called);
    EXPECT_EQ(lost.size(), 1u);
}

TEST_F(Transport, SilentServerTimesOutAsALostConnection) {
    NetSettings settings = SettingsFor(server.Url());
    settings.timeout = std::chrono::milliseconds(200);
    MakeManager(settings);
    // The client gives up after 200 ms, long before the 20 second delay and the fixture's own 10
    // second poll limit, so the hook can only come from the timeout. The server's destructor cuts
    // the remaining delay short.
    server.Answer(kLogin, {200, R"({"code":0})", std::chrono::seconds(20)});
    bool called = false;
    NetRequestUserLogin::Request(protocol::SocialType::Guest, "", "",
                                 [&](const ResPacketUserLogin&) { called = true; });
    PollAll();
    EXPECT_FALSE(called);
    ASSERT_EQ(lost.size(), 1u);
}

// The empty default password matters: it is what keeps an account reset from being sent unless a
// password is configured.
TEST(NetSettingsDefaults, GiveEachRequestThirtySeconds) {
    EXPECT_EQ(NetSettings{}.timeout, std::chrono::seconds(30));
    EXPECT_TRUE(NetSettings{}.adminPassword.empty());
}

}  // namespace
}  // namespace clienttest
