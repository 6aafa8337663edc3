#include "server/http/HttpServer.h"

#include <fmt/chrono.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "protocol/Commands.h"
#include "server/Settings.h"
#include "server/api/Api.h"
#include "server/api/Code.h"
#include "server/db/Store.h"
#include "server/http/AccessLog.h"
#include "server/http/Avatar.h"
#include "server/http/GuardedServer.h"
#include "server/http/Tokens.h"

namespace server {
namespace {

Reply RefusalReply(Code code) { return Reply{static_cast<int>(code), RefusalBody(code)}; }

// Conflicting transactions are run again after a pause that doubles each time, up to a cap,
// at a random point within it: colliding requests spread out instead of colliding in step.
constexpr int kAttempts = 16;
constexpr auto kFirstPause = std::chrono::microseconds(500);
constexpr auto kLongestPause = std::chrono::milliseconds(50);
const std::string kLoginCommand = "user/login";
const std::string kAdminCommand = "admin/reset_user";
// As long as a sign-in accepts (api/AccountCommands.cpp): a longer one is refused before the
// limiter counts it.
constexpr std::size_t kMaxDeviceId = 128;
// A request's headers may take this much of the socket besides its body (twice the body
// limit, so chunk framing fits too).
constexpr std::size_t kHeaderBytes = 64 * 1024;

// /api/v1/GROUP/NAME, both of lower-case letters and underscores.
bool CommandPath(std::string_view path) {
    if (!path.starts_with(kApiPrefix)) return false;
    path.remove_prefix(kApiPrefix.size());
    auto slash = path.find('/');
    auto word = [](std::string_view w) {
        return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
    };
    return slash != std::string_view::npos && word(path.substr(0, slash)) && word(path.substr(slash + 1));
}

std::string BearerToken(const std::string& authorization) {
    constexpr std::string_view scheme = "Bearer ";
    if (authorization.size() <= scheme.size() || authorization.compare(0, scheme.size(), scheme) != 0) return {};
    return authorization.substr(scheme.size());
}

void PauseBeforeRetry(int attempt) {
    thread_local std::minstd_rand random{std::random_device{}()};
    auto cap = std::min<std::chrono::microseconds>(kFirstPause * (1 << std::min(attempt - 1, 10)), kLongestPause);
    std::uniform_int_distribution<std::int64_t> micros(0, cap.count());
    std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
}

// Runs `work` again after a transaction conflict, up to kAttempts times, and once after the
// database connection broke before the work could have committed.
template <class Work>
auto Retried(Work&& work) -> decltype(work()) {
    bool reconnected = false;
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const TxConflict&) {
            if (attempt >= kAttempts) throw;
            PauseBeforeRetry(attempt);
        } catch (const ConnectionLost&) {
            if (reconnected) throw;
            reconnected = true;
        }
    }
}

// A text that PostgreSQL would cut at a NUL would name something else than on SQLite (another
// player's device, say): no member of a request, nor its name, may hold one.
bool HoldsNul(const nlohmann::json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>().find('\0') != std::string::npos;
    if (value.is_array()) return std::any_of(value.begin(), value.end(), HoldsNul);
    if (value.is_object())
        for (const auto& [key, member] : value.items())
            if (key.find('\0') != std::string::npos || HoldsNul(member)) return true;
    return false;
}

// Reads the body whatever its framing (a length, chunks, or none until the connection ends),
// through a receiver that stops past `limit`. The answer's code when it cannot be had whole.
std::optional<Code> ReadBody(const httplib::ContentReader& reader, const httplib::Response& response, std::size_t limit,
                             std::string& body) {
    bool tooLarge = false;
    bool whole = reader([&](const char* data, std::size_t size) {
        tooLarge = body.size() + size > limit;
        if (!tooLarge) body.append(data, size);
        return !tooLarge;
    });
    if (whole) return std::nullopt;
    // The library refuses a stated length past the limit itself, with 413.
    return tooLarge || response.status == 413 ? Code::TooLarge : Code::BadRequest;
}

// The library listens with a queue of 5 pending connections and offers no setting; a burst of
// players reconnecting at once would see resets. listen() again on the bound socket widens it.
void WidenAcceptQueue(int port) {
    for (int fd = 0; fd < 1024; ++fd) {
        int accepting = 0;
        socklen_t size = sizeof accepting;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &size) != 0 || !accepting) continue;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) continue;
        int bound = address.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port)
                    : address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                                    : -1;
        if (bound == port) ::listen(fd, SOMAXCONN);
    }
}

}  // namespace

std::string HttpServer::ClientAddress(const httplib::Request& request) const {
    const auto& proxies = _settings.trustedProxies;
    if (std::find(proxies.begin(), proxies.end(), request.remote_addr) == proxies.end()) return request.remote_addr;
    // The balancer appends the address it saw last; earlier entries are the client's own say.
    std::string forwarded = request.get_header_value("X-Forwarded-For");
    auto comma = forwarded.rfind(',');
    std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
    last.erase(0, last.find_first_not_of(' '));
    return last.empty() ? request.remote_addr : last;
}

HttpServer::HttpServer(const Api& api, Store& store, const Settings& settings)
    : _store(store),
      _settings(settings),
      _ranks(store, std::chrono::seconds(settings.rankRefreshSeconds)),
      _loginsByDevice("login_device", settings.loginPerMinutePerDevice),
      _loginsByAddress("login_address", settings.loginPerMinutePerAddress),
      _loginsBySocialId("login_social", settings.loginPerMinutePerDevice),
      _adminByAddress("admin_address", settings.adminPerMinute),
      _adminByPlayer("admin_player", settings.adminPerMinute),
      _shared(store.Engine() == "postgresql" ? std::make_unique<SharedRateLimiter>(store, settings) : nullptr),
      _accessLog(settings.accessLog
                     ? std::make_unique<AccessLog>(settings.accessLogFile.empty()
                                                       ? std::filesystem::path(settings.dataDir) / "access.log"
                                                       : std::filesystem::path(settings.accessLogFile),
                                                   static_cast<std::size_t>(settings.accessLogRotateMb) << 20)
                     : nullptr),
      _server(std::make_unique<GuardedServer>(
          GuardedServer::Limits{std::chrono::milliseconds(static_cast<std::int64_t>(settings.requestDeadline * 1000)),
                                2 * settings.bodyLimit + kHeaderBytes, settings.threads})) {
    int threads = settings.threads;
    _server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    _server->set_keep_alive_max_count(100'000);
    _server->set_keep_alive_timeout(settings.keepAlive);
    _server->set_write_timeout(10, 0);
    _server->set_payload_max_length(settings.bodyLimit);
    // Every handler is registered by its protocol record, so its path and token rule agree
    // with the table by construction; a command without a handler answers code 5.
    for (const auto& info : protocol::commands::kTable) {
        std::string name(info.path.substr(kApiPrefix.size()));
        if (const Command* command = api.Find(name))
            _routes[name] = command;
        else
            spdlog::warn("no handler for {}", info.path);
    }
    // POST /test/clock is served by the catch-all route too (Serve), so its body is capped as well.
    if (settings.testClock) spdlog::warn("test clock on: POST /test/clock moves this server's time");
    // Every body, on any path and with any method, is read here through the capped receiver;
    // the library's own reading caps only bodies that state their length.
    auto serve = [this](const httplib::Request& request, httplib::Response& response,
                        const httplib::ContentReader& reader) { Serve(request, response, reader); };
    // The balancer's health check: cheap, and it fails when this process cannot reach the database.
    _server->Get("/health", [this](const httplib::Request&, httplib::Response& response) { Health(response); });
    // The pictures of social ids: public, like the ids themselves, so no token is asked.
    _server->Get(R"(/avatar/([A-Za-z0-9_-]{1,64})\.png)",
                 [](const httplib::Request& request, httplib::Response& response) {
                     response.set_content(AvatarPng(request.matches[1].str()), "image/png");
                     response.set_header("Cache-Control", "public, max-age=86400");
                 });
    _server->Post(".*", serve);
    _server->Put(".*", serve);
    _server->Patch(".*", serve);
    _server->Delete(".*", serve);
    // Anything the routes did not answer (unknown path, oversize body, bad method) still
    // answers JSON with a code.
    _server->set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request& request, httplib::Response& response) {
            Code code = response.status == 413   ? Code::TooLarge
                        : response.status == 404 ? Code::UnknownCommand
                                                 : Code::BadRequest;
            response.set_content(RefusalBody(code), "application/json");
            LogAccess(request, response.status, static_cast<int>(code), std::chrono::microseconds(0));
            return httplib::Server::HandlerResponse::Handled;
        }));
    _server->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            spdlog::error("{} failed outside the command table", request.path);
            response.status = 200;
            response.set_content(RefusalBody(Code::ServerError), "application/json");
        });
}

HttpServer::~HttpServer() = default;

int HttpServer::Bind() {
    int port = _settings.port;
    if (port == 0)
        port = _server->bind_to_any_port(_settings.bind);
    else if (!_server->bind_to_port(_settings.bind, port))
        port = -1;
    if (port > 0) WidenAcceptQueue(port);
    return port;
}

void HttpServer::Listen() { _server->listen_after_bind(); }

void HttpServer::Stop() { _server->Stop(); }

void HttpServer::Serve(const httplib::Request& request, httplib::Response& response,
                       const httplib::ContentReader& reader) {
    auto started = std::chrono::steady_clock::now();
    std::string body;
    int status = 200;
    Reply reply;
    if (auto refused = ReadBody(reader, response, _settings.bodyLimit, body)) {
        // The rest of the body is never read: the connection goes with this answer.
        status = *refused == Code::TooLarge ? 413 : 400;
        reply = RefusalReply(*refused);
        response.set_header("Connection", "close");
        GuardedServer::CloseAfterThisAnswer();
    } else if (_settings.testClock && request.method == "POST" && request.path == "/test/clock") {
        reply = AdvanceClock(body);
    } else if (request.method != "POST" || !CommandPath(request.path)) {
        status = 404;
        reply = RefusalReply(Code::UnknownCommand);
    } else {
        reply = Dispatch(request.path.substr(kApiPrefix.size()), body, request.get_header_value("Authorization"),
                         ClientAddress(request), status);
    }
    response.status = status;
    response.set_content(std::move(reply.body), "application/json");
    LogAccess(request, status, reply.code,
              std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started));
}

void HttpServer::LogAccess(const httplib::Request& request, int status, int code, std::chrono::microseconds took) {
    if (!_accessLog) return;
    const auto now = std::chrono::system_clock::now();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    _accessLog->Add(fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z {} {} {} {} code={} {}us",
                                fmt::gmtime(std::chrono::system_clock::to_time_t(now)), millis, ClientAddress(request),
                                request.method, request.path, status, code, took.count()));
}

void HttpServer::Health(httplib::Response& response) {
    try {
        _store.Read("SELECT 1", {});
        response.set_content(R"({"code":0})", "application/json");
    } catch (const std::exception& e) {
        spdlog::error("health check: {}", e.what());
        response.status = 503;
        response.set_content(RefusalBody(Code::ServerError), "application/json");
    }
}

Reply HttpServer::AdvanceClock(const std::string& body) {
    constexpr std::int64_t kMostMillis = 366LL * 24 * 3600 * 1000;
    auto json = nlohmann::json::parse(body, nullptr, false);
    auto by = json.is_object() ? json.find("advance_ms") : json.end();
    if (by == json.end() || !by->is_number_integer() || by->get<std::int64_t>() < 0 ||
        by->get<std::int64_t>() > kMostMillis)
        return RefusalReply(Code::BadRequest);
    _clock.Advance(std::chrono::milliseconds(by->get<std::int64_t>()));
    return Reply{0, R"({"code":0})"};
}

bool HttpServer::Allow(Limit& limit, const std::string& key) {
    if (!_shared) return limit.local.Allow(key, std::chrono::steady_clock::now());
    return Retried([&] { return _shared->Allow(limit.name, key, limit.perMinute, std::chrono::system_clock::now()); });
}

std::optional<std::int64_t> HttpServer::SignedIn(const std::string& token, std::chrono::system_clock::time_point now) {
    return Retried([&] { return Tokens::Resolve(_store, _settings, token, now); });
}

Reply HttpServer::Dispatch(const std::string& name, const std::string& body, const std::string& authorization,
                           const std::string& address, int& status) {
    status = 200;
    auto route = _routes.find(name);
    const Command* command = route == _routes.end() ? nullptr : route->second;
    if (!command) {
        status = 404;
        return RefusalReply(Code::UnknownCommand);
    }
    nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object() || HoldsNul(json)) return RefusalReply(Code::BadRequest);

    Context ctx{_store, _settings, _ranks, 0, address, _clock.Now(), {}};
    try {
        std::string token;
        if (command->needsToken) {
            token = BearerToken(authorization);
            if (token.empty()) return RefusalReply(Code::Unauthorized);
            if (command->checksToken) {
                if (!Tokens::WellFormed(token)) return RefusalReply(Code::Unauthorized);
                ctx.tokenHash = Tokens::Hash(_settings, token);
            } else {
                auto uid = SignedIn(token, ctx.now);
                if (!uid) return RefusalReply(Code::Unauthorized);
                ctx.uid = *uid;
            }
        }
        if (name == kLoginCommand) {
            auto device = json.find("device_id");
            if (device != json.end() && device->is_string()) {
                const auto& id = device->get_ref<const std::string&>();
                if (id.size() > kMaxDeviceId) return RefusalReply(Code::BadRequest);
                if (!id.empty() && !Allow(_loginsByDevice, id)) return RefusalReply(Code::RateLimited);
            }
            // Every sign-in to a social account counts, a wrong proof too: its proof cannot be guessed
            // from many devices either.
            auto social = json.find("social_id");
            if (social != json.end() && social->is_string() && json.value("social_type", nlohmann::json()) == 2) {
                const auto& id = social->get_ref<const std::string&>();
                if (id.size() > kMaxDeviceId) return RefusalReply(Code::BadRequest);
                if (!id.empty() && !Allow(_loginsBySocialId, id)) return RefusalReply(Code::RateLimited);
            }
            if (!Allow(_loginsByAddress, address)) return RefusalReply(Code::RateLimited);
        }
        // Password guesses: every attempt counts, from the address and for the player.
        if (name == kAdminCommand &&
            (!Allow(_adminByAddress, address) || !Allow(_adminByPlayer, std::to_string(ctx.uid))))
            return RefusalReply(Code::RateLimited);
        return Retried([&]() -> Reply {
            auto reply = command->handler(ctx, json);
            if (reply) return reply.Release();
            // The body does not read as the request. A command that checks its own token has
            // not checked it yet, and a token that signs nobody in answers first.
            if (command->checksToken && !SignedIn(token, ctx.now)) return RefusalReply(Code::Unauthorized);
            return RefusalReply(Code::BadRequest);
        });
    } catch (const std::exception& e) {
        // Never the body: it may hold a receipt or a password.
        spdlog::error("command {} failed: {}", name, e.what());
        return RefusalReply(Code::ServerError);
    }
}

}  // namespace server
