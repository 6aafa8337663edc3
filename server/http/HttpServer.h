#pragma once
// Serves the command table over HTTP: every command a POST under /api/v1/, each answer a JSON
// body with `code`. Here live the rules every command shares: body limit, JSON checks, the
// bearer token, the sign-in and admin rate limits, retries after transaction conflicts, and the access
// log (which never holds a body, a token or a header).
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "server/api/RankIndex.h"
#include "server/http/RateLimiter.h"
#include "server/http/ServerClock.h"
#include "server/http/SharedRateLimiter.h"

namespace httplib {
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

namespace server {

class AccessLog;
class Api;
class GuardedServer;
struct Command;
struct Reply;
class Store;
struct Settings;

class HttpServer {
public:
    HttpServer(const Api& api, Store& store, const Settings& settings);
    ~HttpServer();

    // Binds the configured address; port 0 takes a free one. Returns the port, or -1.
    int Bind();
    void Listen();  // until Stop()
    void Stop();

private:
    void Serve(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader);
    // One command; `status` gets the HTTP status.
    Reply Dispatch(const std::string& name, const std::string& body, const std::string& authorization,
                   const std::string& address, int& status);
    // The player a token signs in, retried over transaction conflicts; none for a token that
    // signs nobody in.
    std::optional<std::int64_t> SignedIn(const std::string& token, std::chrono::system_clock::time_point now);
    // Who sent the request: the balancer's word for it when it came through a trusted one.
    std::string ClientAddress(const httplib::Request& request) const;
    // GET /health: 200 while the database answers, else 503; not in the access log.
    void Health(httplib::Response& response);
    // POST /test/clock {"advance_ms": N}: only routed when the test clock is set.
    Reply AdvanceClock(const std::string& body);
    // One access line (address, method, path, HTTP status, answer code, time), when they are on.
    void LogAccess(const httplib::Request& request, int status, int code, std::chrono::microseconds took);

    Store& _store;
    const Settings& _settings;
    RankIndex _ranks;
    ServerClock _clock;
    // One rate limit: in this process on SQLite (the only process on its file), else in the
    // shared database.
    struct Limit {
        Limit(const char* name, int perMinute) : name(name), perMinute(perMinute), local(perMinute) {}
        const char* name;
        int perMinute;
        RateLimiter local;
    };
    // Takes one attempt for `key` from `limit`.
    bool Allow(Limit& limit, const std::string& key);

    Limit _loginsByDevice;
    Limit _loginsByAddress;
    Limit _loginsBySocialId;  // as many as per device
    Limit _adminByAddress;
    Limit _adminByPlayer;
    std::unique_ptr<SharedRateLimiter> _shared;  // on PostgreSQL
    std::map<std::string, const Command*, std::less<>> _routes;
    std::unique_ptr<AccessLog> _accessLog;  // none when the access lines are off
    std::unique_ptr<GuardedServer> _server;
};

}  // namespace server
