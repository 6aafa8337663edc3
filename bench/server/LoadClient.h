#pragma once
// A bounded load generator: `connections` kept-alive HTTP connections to 127.0.0.1, each
// sending requests back to back until the time or the request budget runs out.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include <httplib.h>

namespace bench_server {

struct LoadRequest {
    std::string path;
    std::string body;
    std::string token;
};

// Sends one request; true when it answered HTTP 200 with code 0. `answer` gets the body.
bool Send(httplib::Client& client, const LoadRequest& request, std::string* answer = nullptr);

// The body of a game_end that settles the match game_start answered with `started`: four
// marks, nothing else, so any real match allows it.
std::string PlainMatchEnd(const std::string& started);

struct LoadResult {
    std::size_t requests = 0;  // units of work that succeeded (each a request, or a pair)
    std::size_t failures = 0;
    double seconds = 0;
    double p50Seconds = 0;
    double p99Seconds = 0;
    double maxSeconds = 0;
    double PerSecond() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0; }
};

// `next(connection, n)` builds the n-th request of one connection.
LoadResult RunLoad(int port, int connections, std::chrono::milliseconds duration, std::size_t maxRequests,
                   const std::function<LoadRequest(int connection, std::size_t n)>& next);

// The same for units of one or more requests sent in turn (a latency is the whole unit's):
// `unit(client, connection, n)` runs the n-th unit of one connection and says if it succeeded.
using LoadUnit = std::function<bool(httplib::Client& client, int connection, std::size_t n)>;
LoadResult RunUnits(int port, int connections, std::chrono::milliseconds duration, std::size_t maxUnits,
                    const LoadUnit& unit);

// Open loop: unit k is due at start + k / rate, whether or not earlier ones have answered, and
// its latency runs from when it was due, so a stall counts against every unit it delays.
// `connections` clients take the units in turn; `maxUnits` bounds the count.
LoadResult RunOpenLoop(int port, int connections, double unitsPerSecond, std::chrono::milliseconds duration,
                       std::size_t maxUnits, const LoadUnit& unit);

// The bare baseline (bare_server) as a child process answering `body` to every command.
class BareServer {
public:
    BareServer(const std::string& body, int threads);
    ~BareServer();
    BareServer(const BareServer&) = delete;
    BareServer& operator=(const BareServer&) = delete;
    int Port() const { return _port; }

private:
    int _pid = -1;
    int _port = 0;
    std::string _bodyFile;
};

}  // namespace bench_server
