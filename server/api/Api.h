#pragma once
// The command table: every command under /api/v1/ is registered by its protocol record, so
// its path, whether it needs the token, its request and its answer all come from that record.
// The handler sees the request already read and returns its answer record or a refusal; the
// body is read and the answer written here, once for every command.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "base/ErrorOr.h"
#include "protocol/Commands.h"
#include "protocol/JsonMapping.h"
#include "server/api/Answer.h"

namespace server {

class Store;      // server/db: transactions over SQLite or PostgreSQL
class RankIndex;  // server/api/RankIndex.h: the ranking held in memory
struct Settings;  // server/Settings.h: ports, secrets, limits from the environment or a file

struct Context {
    Store& store;
    const Settings& settings;
    RankIndex& ranks;
    std::int64_t uid = 0;  // the signed-in player; 0 for commands that need no token
    std::string address;   // the peer's address, for rate limits
    std::chrono::system_clock::time_point now;
    // For a command that checks its token itself: the token's stored hash; `uid` stays 0.
    std::string tokenHash;
};

// What goes back: the answer's code (for the access log) and its body.
struct Reply {
    int code = 0;
    std::string body;
};

// One command on a JSON object; fails when the body does not read as the command's request.
using Handler = std::function<base::ErrorOr<Reply>(Context&, const nlohmann::json& body)>;

enum class TokenCheck {
    ByServer,
    // The handler checks `Context::tokenHash` in its own first statement, saving the separate
    // token look-up's round trip; it answers code 2 itself for a token that signs nobody in.
    ByHandler,
};

struct Command {
    bool needsToken = true;
    bool checksToken = false;
    Handler handler;
};

inline constexpr std::string_view kApiPrefix = "/api/v1/";

// Commands that share a path (the ten one-table commands) are served by one handler, so they
// must agree on the token.
constexpr bool PathAgreesOnToken(const protocol::CommandInfo& command) {
    for (const auto& other : protocol::commands::kTable)
        if (other.path == command.path && other.needsToken != command.needsToken) return false;
    return true;
}

class Api {
public:
    // The handler reads the command's request record, or a base of it that several commands
    // on one path share, or a record derived from it with members only the server reads.
    template <const auto& command, class Request, class Result>
    void Add(Answer<Result> (*handler)(Context&, const Request&), TokenCheck check = TokenCheck::ByServer) {
        using Spec = std::decay_t<decltype(command)>;
        static_assert(std::is_base_of_v<Request, typename Spec::Request> ||
                          std::is_base_of_v<typename Spec::Request, Request>,
                      "the handler reads another command's request");
        static_assert(std::is_same_v<Result, typename Spec::Answer> || std::is_same_v<Result, WrittenAnswer>,
                      "the handler answers another command's record");
        static_assert(command.path.starts_with(kApiPrefix));
        static_assert(PathAgreesOnToken(command));
        Handler run = [handler](Context& ctx, const nlohmann::json& body) -> base::ErrorOr<Reply> {
            const auto request = TRY(protocol::FromJson<Request>(body));
            const Answer<Result> answer = handler(ctx, request);
            if (!answer.Ok()) return Reply{static_cast<int>(answer.RefusalCode()), RefusalBody(answer.RefusalCode())};
            if constexpr (std::is_same_v<Result, WrittenAnswer>)
                return Reply{0, std::string(answer.Record().body)};
            else
                return Reply{answer.Record().code, protocol::WriteAnswer(answer.Record(), command.shell)};
        };
        _commands[std::string(command.path.substr(kApiPrefix.size()))] =
            Command{command.needsToken, check == TokenCheck::ByHandler && command.needsToken, std::move(run)};
    }

    const Command* Find(std::string_view name) const {
        auto it = _commands.find(name);
        return it == _commands.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Command, std::less<>> _commands;
};

// Each command group registers its handlers; RegisterCommands.cpp calls them all.
void RegisterAccountCommands(Api& api);   // login, info
void RegisterSocialCommands(Api& api);    // friends, friend requests, messages, ball requests
void RegisterAdminCommands(Api& api);     // admin reset
void RegisterSpecCommands(Api& api);      // spec versions and tables
void RegisterPurchaseCommands(Api& api);  // store purchases with receipt checks
void RegisterPlayCommands(Api& api);      // match, daily bingo, lobby, spin, missions, shop, videos
void RegisterEventCommands(Api& api);     // analytics events from the devices
void RegisterCommands(Api& api);          // all of the above

}  // namespace server
