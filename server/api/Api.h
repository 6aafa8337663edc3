#pragma once
// The command table: every command under /api/v1/ is a named handler that reads a JSON body
// and answers a JSON body that always carries `code`.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {

class Store;      // server/db: transactions over SQLite or PostgreSQL
class RankIndex;  // server/api/RankIndex.h: the ranking held in memory
struct Settings;  // server/Settings.h: ports, secrets, limits from the environment or a file

struct Context {
    Store& store;
    const Settings& settings;
    RankIndex& ranks;
    std::int64_t uid = 0;        // the signed-in player; 0 for commands that need no token
    std::string address;         // the peer's address, for rate limits
    std::chrono::system_clock::time_point now;
    // For a command that checks its token itself: the token's stored hash; `uid` stays 0.
    std::string tokenHash;
};

using Handler = std::function<nlohmann::json(Context&, const nlohmann::json& body)>;

struct Command {
    bool needsToken = true;
    Handler handler;
    // The handler checks `Context::tokenHash` in its own first statement, saving the separate
    // token look-up's round trip; it answers code 2 itself for a token that signs nobody in.
    bool checksToken = false;
};

class Api {
public:
    void Add(std::string name, bool needsToken, Handler handler, bool checksToken = false) {
        _commands[std::move(name)] = Command{needsToken, std::move(handler), checksToken && needsToken};
    }
    const Command* Find(std::string_view name) const {
        auto it = _commands.find(std::string(name));
        return it == _commands.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Command>& All() const { return _commands; }

private:
    std::map<std::string, Command> _commands;
};

// Each command group registers its handlers; RegisterCommands.cpp calls them all.
void RegisterAccountCommands(Api& api);  // login, info
void RegisterSocialCommands(Api& api);   // friends, friend requests, messages, ball requests
void RegisterAdminCommands(Api& api);    // admin reset
void RegisterSpecCommands(Api& api);     // spec versions and tables
void RegisterPurchaseCommands(Api& api); // store purchases with receipt checks
void RegisterPlayCommands(Api& api);     // match, daily bingo, lobby, spin, missions, shop, videos
void RegisterCommands(Api& api);         // all of the above

}  // namespace server
