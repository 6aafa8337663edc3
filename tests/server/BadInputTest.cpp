// Malformed requests: each answers a non-zero code, changes nothing, and the server goes on.
#include <gtest/gtest.h>

#include "tests/server/harness/ServerTest.h"

using nlohmann::json;
using testing_server::ServerTest;
using testing_server::SignInGuest;

namespace {

// Sends a table of refused requests to one running server and checks that nothing moved. Each row
// names a command, a raw body and whether the token goes along. The rows run in order against the
// same process and the same two players, so damage done by one row can surface in a later one or
// in the final checks. State is compared from two sides: a row total read straight from the
// database, and the first player's info as the server answers it. A new row therefore has to be
// refused without leaving a trace in either.
struct BadInput {
    const char* name;
    const char* command;
    // Sent as it stands, so it may be broken JSON. An empty string is a marker: the test replaces
    // it with the signed-in player's own uid, so a request with a truly empty body can't be listed
    // here.
    std::string body;
    // Rows send the token unless they say otherwise, so that a missing sign-in is not what gets
    // them refused.
    bool withToken = true;
};

const BadInput kCases[] = {
    {"login that is not JSON", "user/login", "{\"device_id\": ", false},
    {"login that is an array", "user/login", "[1, 2]", false},
    {"login with a text social type", "user/login", R"({"device_id":"x","social_type":"1"})", false},
    {"login with an unknown social type", "user/login", R"({"device_id":"x","social_type":7})", false},
    {"login without a device", "user/login", R"({"social_type":1})", false},
    {"login with a huge social type", "user/login", R"({"device_id":"x","social_type":1e300})", false},
    {"login with a very long device id", "user/login",
     "{\"device_id\":\"" + std::string(500, 'd') + "\",\"social_type\":1}", false},
    {"login with a NUL in the device id", "user/login", R"({"device_id":"device-a\u0000x","social_type":1})", false},
    {"social login with a NUL in the name", "user/login",
     R"({"device_id":"d","social_type":2,"social_id":"s-1","social_name":"Ni\u0000na"})", false},
    {"login with a NUL in a member it ignores", "user/login",
     R"({"device_id":"device-n","social_type":1,"platform":"android\u0000"})", false},
    {"reset with a NUL after the password", "admin/reset_user", R"({"password":"adm1n-pw\u0000x"})"},
    {"spec table that is a number", "spec/get_spec_data", R"({"data":5})", false},
    {"info with a number for the uid", "user/info", R"({"uid":5})"},
    {"info for an unknown uid", "user/info", R"({"uid":"999999999"})"},
    {"info for a uid that is no number", "user/info", R"({"uid":"10'; DROP TABLE players;--"})"},
    {"accept without a mid", "user/message_accept", "{}"},
    {"accept with a huge mid", "user/message_accept", R"({"mid":99999999999999999999})"},
    {"accept with a fractional mid", "user/message_accept", R"({"mid":1.5})"},
    {"accept with a negative mid", "user/message_accept", R"({"mid":-1})"},
    {"delete with a text mid", "user/message_delete", R"({"mid":"1"})"},
    {"add friend without a uid", "user/message_add_friend", "{}"},
    {"add oneself as a friend", "user/message_add_friend", ""},  // filled in with the player's uid
    {"ask an unknown player for a ball", "user/message_request_bingo", R"({"friend_uid":"999999"})"},
    {"payment with a garbage receipt", "shop/set_user_payment",
     R"({"product_id":"bingo.coins.01","type":1,"receipt":"garbage","currency_price":"1","currency_code":"USD"})"},
    {"payment with a negative kind", "shop/set_user_payment",
     R"({"product_id":"bingo.coins.01","type":-1,"receipt":"a.b","currency_price":"1","currency_code":"USD"})"},
    {"payment with an array receipt", "shop/set_user_payment", R"({"product_id":"x","type":1,"receipt":[1]})"},
    {"reset with a number password", "admin/reset_user", R"({"password":12345678})"},
    // Commands whose handlers use no member of the request still read it whole: a ball call
    // or the day's first daily-bingo read would otherwise spend or grant balls.
    {"ball call with a number device id", "game/call_a_ball", R"({"device_id":5})"},
    {"daily bingo with a number uid", "game/get_daily_bingo_data", R"({"uid":5})"},
    {"lobby state with a number version", "lobby/game_info", R"({"user_version":1})"},
    {"spec versions with a number platform", "spec/get_spec_data_version", R"({"platform":7})", false},
    {"all spec tables with an array device id", "spec/get_spec_all_data", R"({"device_id":[]})", false},
    {"video reward with a number video id", "shop/ad_reward", R"({"type":3,"video_id":5})"},
    {"unknown command", "user/nothing", "{}"},
    {"oversize body", "user/messages", "{\"pad\":\"" + std::string(200 * 1024, 'x') + "\"}"},
};

class BadInputTest : public ServerTest {};

TEST_P(BadInputTest, AnswersANonZeroCodeAndChangesNothing) {
    auto server = StartServer();
    auto me = SignInGuest(*server, "device-a");
    auto other = SignInGuest(*server, "device-b");
    const std::string token = me["token"];
    // The whole answer is kept and compared later with ==, so a change in any field of it fails
    // the test. It has to come before the first bad request.
    auto before = server->Post("user/info", {{"uid", me["user"]["uid"]}}, token);
    // Counts through a store of its own instead of asking the server. With 2 players, 3 ledger
    // rows and no messages or purchases it gives 5. The outer SELECT has no FROM and so yields
    // exactly one row, which is why the result is used without a check.
    auto countRows = [&] {
        auto store = OpenStore();
        auto tx = store->BeginRead();
        return tx
            .QueryOne(
                "SELECT (SELECT COUNT(*) FROM players) + (SELECT COUNT(*) FROM ledger) + "
                "(SELECT COUNT(*) FROM messages) + (SELECT COUNT(*) FROM purchases)")
            ->Int(0);
    };
    // Taken after both sign-ins, so that rows they add are not mistaken for the work of a bad
    // request.
    const auto rowsBefore = countRows();

    for (const auto& c : kCases) {
        // The uid exists only once the player has signed in, so this one body can't be written in
        // the table.
        std::string body = c.body.empty() ? json{{"friend_uid", me["user"]["uid"]}}.dump() : c.body;
        auto answer = server->PostRaw(c.command, body, c.withToken ? token : "");
        // Status 0 means that no answer came. The test stops here, since the remaining checks need
        // a body to look at.
        ASSERT_NE(answer.status, 0) << c.name << ": no answer";
        // Both a 200 and a 4xx will do, as the refusal itself is told by the code in the body; a
        // 5xx will not.
        EXPECT_LT(answer.status, 500) << c.name;
        auto parsed = answer.Json();
        // Has to stop the test when it fails: value() below throws on anything that is not a JSON
        // object.
        ASSERT_TRUE(parsed.is_object()) << c.name << ": " << answer.body;
        // The default of 0 makes an answer without a code fail as well, as if the request had been
        // accepted.
        EXPECT_NE(parsed.value("code", 0), 0) << c.name;
    }

    EXPECT_EQ(countRows(), rowsBefore);
    EXPECT_EQ(server->Post("user/info", {{"uid", me["user"]["uid"]}}, token), before);
    // Asked with the first player's token: the second player must still be found after all the
    // rows.
    EXPECT_EQ(server->Post("user/info", {{"uid", other["user"]["uid"]}}, token)["code"], 0);
    EXPECT_TRUE(server->Running());
}

INSTANTIATE_TEST_SUITE_P(Backends, BadInputTest, testing::ValuesIn(testing_server::Backends()),
                         testing_server::BackendName);

}  // namespace
