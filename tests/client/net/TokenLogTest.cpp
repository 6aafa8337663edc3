/*
 * Captures the log over a sign-in, a command that uses the new token and a command that fails,
 * then searches the text for the token.
 */
#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsLobby.h"
#include "protocol/WireNumbers.h"
#include "tests/client/net/NetFixture.h"
#include "tests/kit/LogCapture.h"

namespace clienttest {
namespace {

class TokenLog : public NetFixture {};

TEST_F(TokenLog, TokenNeverReachesTheLogOverASignInAndACommand) {
    const std::string token = "tkn-5d41402abc4b2a76b9719d911017c592";
    testkit::LogCapture log;
    server.Answer("/api/v1/user/login", {200, R"({"code":0,"data":{"token":")" + token + R"(","user":{"uid":"88"}}})"});
    server.Answer("/api/v1/lobby/game_info", {200, R"({"code":0,"data":{"user_spin_tier":2}})"});
    NetRequestUserLogin::Request(protocol::SocialType::Guest, "", "", [&](const ResPacketUserLogin& res) {
        net->SetToken(res.data.token);
        NetRequestGetGameInfo::Request([](const ResPacketGetGameInfo&) {});
    });
    // The command is sent from inside the login handler, so waiting for two requests makes sure it
    // went out, and the in-flight count that its answer was handled.
    PollUntil([&] { return server.Requests().size() == 2 && net->InFlight() == 0; });
    // And one that fails, whose error line is logged too.
    server.Answer("/api/v1/lobby/game_info", {500, "no"});
    NetRequestGetGameInfo::Request([](const ResPacketGetGameInfo&) {});
    PollAll();

    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].authorization, "Bearer " + token);
    std::string text = log.Text();
    // Shows that the capture works at all; with an empty log the search for the token below would
    // pass without proving anything.
    EXPECT_NE(text.find(" <<< " + server.Url() + "/api/v1/lobby/game_info <<< "), std::string::npos)
        << "answers are traced: " << text;
    EXPECT_EQ(text.find(token), std::string::npos) << text;
}

}  // namespace
}  // namespace clienttest
