#pragma once
// A signed-in guest speaking the play commands as the client does, and the server settings
// the play tests start with.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/server/harness/ServerProcess.h"
#include "tests/server/harness/ServerTest.h"

namespace play_test {

// The real seven-second balls and the test clock: a tally sent right after the start can hold
// almost nothing, and a test moves the server's time on (ServerProcess::AdvanceClock) for more.
std::map<std::string, std::string> PlayServerEnv();

struct Player {
    const testing_server::ServerProcess* server = nullptr;
    std::string uid;
    std::string token;
    nlohmann::json user;  // as the sign-in answered

    nlohmann::json Post(const std::string& command, nlohmann::json body = nlohmann::json::object()) const;
    nlohmann::json User() const;  // the current record, through user/info
    int Coins() const { return User().value("coin", -1); }
    int Items(int itemIdx) const;
};

Player NewPlayer(const testing_server::ServerProcess& server);

// A play test with a server of its own, started with PlayServerEnv() on each back end.
class PlayServerTest : public testing_server::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        _server = StartServer(PlayServerEnv());
    }

    std::unique_ptr<testing_server::ServerProcess> _server;
};

}  // namespace play_test
