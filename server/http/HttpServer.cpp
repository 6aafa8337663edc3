#include "server/http/HttpServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "protocol/Commands.h"
#include "server/Settings.h"
#include "server/api/Api.h"
#include "server/api/Code.h"
#include "server/db/Store.h"
#include "server/http/Tokens.h"

namespace server {
namespace {

Reply RefusalReply(Code code) { return Reply{static_cast<int>(code), RefusalBody(code)}; }

constexpr int kAttempts = 8;
const std::string kLoginCommand = "user/login";

std::string BearerToken(const std::string& authorization) {
    constexpr std::string_view scheme = "Bearer ";
    if (authorization.size() <= scheme.size() || authorization.compare(0, scheme.size(), scheme) != 0) return {};
    return authorization.substr(scheme.size());
}

// Conflicting transactions retry after a short random pause, so two colliding requests do
// not collide again in step.
void PauseBeforeRetry(int attempt) {
    thread_local std::minstd_rand random{std::random_device{}()};
    std::uniform_int_distribution<int> micros(0, 200 * attempt * attempt);
    std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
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

HttpServer::HttpServer(const Api& api, Store& store, const Settings& settings)
    : _store(store),
      _settings(settings),
      _ranks(std::chrono::seconds(settings.rankRefreshSeconds)),
      _loginsByDevice(settings.loginPerMinutePerDevice),
      _loginsByAddress(settings.loginPerMinutePerAddress),
      _server(std::make_unique<httplib::Server>()) {
    int threads = settings.threads;
    _server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    _server->set_tcp_nodelay(true);
    _server->set_keep_alive_max_count(100'000);
    _server->set_keep_alive_timeout(5);
    _server->set_read_timeout(10, 0);
    _server->set_write_timeout(10, 0);
    _server->set_payload_max_length(settings.bodyLimit);
    // Every handler is registered by its protocol record, so its path and token rule agree
    // with the table by construction; a command without a handler answers code 5.
    for (const auto& info : protocol::commands::kTable) {
        std::string name(info.path.substr(kApiPrefix.size()));
        if (const Command* command = api.Find(name)) _routes[name] = command;
        else spdlog::warn("no handler for {}", info.path);
    }
    _server->Post(R"(/api/v1/[a-z_]+/[a-z_]+)",
                  [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
    if (settings.testClock) {
        spdlog::warn("test clock on: POST /test/clock moves this server's time");
        _server->Post("/test/clock", [this](const httplib::Request& request, httplib::Response& response) {
            AdvanceClock(request, response);
        });
    }
    // Anything the routes did not answer (unknown path, oversize body, bad method) still
    // answers JSON with a code.
    _server->set_error_handler(httplib::Server::HandlerWithResponse([this](const httplib::Request& request,
                                                                          httplib::Response& response) {
        Code code = response.status == 413 ? Code::TooLarge
                    : response.status == 404 ? Code::UnknownCommand
                                             : Code::BadRequest;
        response.set_content(RefusalBody(code), "application/json");
        if (_settings.accessLog)
            spdlog::info("{} {} {} {} code={}", request.remote_addr, request.method, request.path, response.status,
                         static_cast<int>(code));
        return httplib::Server::HandlerResponse::Handled;
    }));
    _server->set_exception_handler([](const httplib::Request& request, httplib::Response& response,
                                      std::exception_ptr) {
        spdlog::error("{} failed outside the command table", request.path);
        response.status = 200;
        response.set_content(RefusalBody(Code::ServerError), "application/json");
    });
}

HttpServer::~HttpServer() = default;

int HttpServer::Bind() {
    int port = _settings.port;
    if (port == 0) port = _server->bind_to_any_port(_settings.bind);
    else if (!_server->bind_to_port(_settings.bind, port)) port = -1;
    if (port > 0) WidenAcceptQueue(port);
    return port;
}

void HttpServer::Listen() { _server->listen_after_bind(); }

void HttpServer::Stop() { _server->stop(); }

void HttpServer::Serve(const httplib::Request& request, httplib::Response& response) {
    auto started = std::chrono::steady_clock::now();
    std::string name = request.path.substr(kApiPrefix.size());
    int status = 200;
    Reply reply = Dispatch(name, request.body, request.get_header_value("Authorization"), request.remote_addr, status);
    response.status = status;
    response.set_content(std::move(reply.body), "application/json");
    if (_settings.accessLog) {
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        spdlog::info("{} POST {} {} code={} {}us", request.remote_addr, request.path, status, reply.code,
                     micros.count());
    }
}

void HttpServer::AdvanceClock(const httplib::Request& request, httplib::Response& response) {
    constexpr std::int64_t kMostMillis = 366LL * 24 * 3600 * 1000;
    auto json = nlohmann::json::parse(request.body, nullptr, false);
    auto by = json.is_object() ? json.find("advance_ms") : json.end();
    if (by == json.end() || !by->is_number_integer() || by->get<std::int64_t>() < 0 ||
        by->get<std::int64_t>() > kMostMillis) {
        response.set_content(RefusalBody(Code::BadRequest), "application/json");
        return;
    }
    _clock.Advance(std::chrono::milliseconds(by->get<std::int64_t>()));
    response.set_content(R"({"code":0})", "application/json");
}

std::optional<std::int64_t> HttpServer::SignedIn(const std::string& token, std::chrono::system_clock::time_point now) {
    for (int attempt = 1;; ++attempt) {
        try {
            return Tokens::Resolve(_store, _settings, token, now);
        } catch (const TxConflict&) {
            if (attempt >= kAttempts) throw;
            PauseBeforeRetry(attempt);
        }
    }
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
    if (json.is_discarded() || !json.is_object()) return RefusalReply(Code::BadRequest);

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
            auto steady = std::chrono::steady_clock::now();
            auto device = json.find("device_id");
            if (device != json.end() && device->is_string() && !device->get_ref<const std::string&>().empty() &&
                !_loginsByDevice.Allow(device->get<std::string>(), steady))
                return RefusalReply(Code::RateLimited);
            if (!_loginsByAddress.Allow(address, steady)) return RefusalReply(Code::RateLimited);
        }
        for (int attempt = 1;; ++attempt) {
            try {
                auto reply = command->handler(ctx, json);
                if (reply) return reply.Release();
                // The body does not read as the request. A command that checks its own token
                // has not checked it yet, and a token that signs nobody in answers first.
                if (command->checksToken && !SignedIn(token, ctx.now)) return RefusalReply(Code::Unauthorized);
                return RefusalReply(Code::BadRequest);
            } catch (const TxConflict&) {
                if (attempt >= kAttempts) throw;
                PauseBeforeRetry(attempt);
            }
        }
    } catch (const std::exception& e) {
        // Never the body: it may hold a receipt or a password.
        spdlog::error("command {} failed: {}", name, e.what());
        return RefusalReply(Code::ServerError);
    }
}

}  // namespace server
