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

struct LoadResult {
    std::size_t requests = 0;  // answered with HTTP 200 and code 0
    std::size_t failures = 0;
    double seconds = 0;
    double p99Seconds = 0;
    double PerSecond() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0; }
};

// `next(connection, n)` builds the n-th request of one connection.
LoadResult RunLoad(int port, int connections, std::chrono::milliseconds duration, std::size_t maxRequests,
                   const std::function<LoadRequest(int connection, std::size_t n)>& next);

// A plain cpp-httplib server answering one fixed body, set up as bingo-server sets up its own:
// the baseline the command figures are measured against.
class BareServer {
public:
    BareServer(std::string body, int threads);
    ~BareServer();
    int Port() const { return _port; }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

}  // namespace bench_server
