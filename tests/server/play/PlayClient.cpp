/*
 * Signs guests in and sends their commands as JSON, adding the player's uid, device fields and
 * token to each body. NewPlayer makes the Player, which keeps a bare pointer to the server, so
 * that server must outlive it.
 */
#include "tests/server/play/PlayClient.h"

#include <atomic>

namespace play_test {

using namespace testing_server;

std::map<std::string, std::string> PlayServerEnv() {
    auto env = DefaultServerEnv();
    env["BINGO_BALL_SECONDS"] = "7";
    env["BINGO_TEST_CLOCK"] = "1";
    return env;
}

nlohmann::json Player::Post(const std::string& command, nlohmann::json body) const {
    body["uid"] = uid;
    body["platform"] = "android";
    body["device_id"] = "play-test";
    body["user_version"] = "1.0";
    return server->Post(command, body, token);
}

nlohmann::json Player::User() const {
    auto answer = Post("user/info");
    // A refused answer becomes an empty object, so Coins() reads -1 and Items() reads 0 instead of
    // throwing.
    return answer.value("code", -1) == 0 ? answer["data"]["user"] : nlohmann::json::object();
}

int Player::Items(int itemIdx) const {
    for (const auto& item : User().value("user_item", nlohmann::json::array()))
        if (item.value("item_idx", 0) == itemIdx) return item.value("count", 0);
    return 0;
}

Player NewPlayer(const ServerProcess& server) {
    // Shared by all calls in the process, so no two players get the same device name.
    static std::atomic<int> next{0};
    auto data = SignInGuest(server, "play-device-" + std::to_string(next++));
    return Player{&server, data["user"]["uid"].get<std::string>(), data["token"].get<std::string>(), data["user"]};
}

}  // namespace play_test
