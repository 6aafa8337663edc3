#include "bench/server/LoadClient.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace bench_server {

bool Send(httplib::Client& client, const LoadRequest& request, std::string* answer) {
    httplib::Headers headers;
    if (!request.token.empty()) headers.emplace("Authorization", "Bearer " + request.token);
    auto result = client.Post(request.path.c_str(), headers, request.body, "application/json");
    if (!result || result->status != 200 || result->body.find("\"code\":0") == std::string::npos) return false;
    if (answer) *answer = std::move(result->body);
    return true;
}

LoadResult RunLoad(int port, int connections, std::chrono::milliseconds duration, std::size_t maxRequests,
                   const std::function<LoadRequest(int connection, std::size_t n)>& next) {
    return RunUnits(port, connections, duration, maxRequests,
                    [&](httplib::Client& client, int c, std::size_t n) { return Send(client, next(c, n)); });
}

LoadResult RunUnits(int port, int connections, std::chrono::milliseconds duration, std::size_t maxRequests,
                    const LoadUnit& unit) {
    std::atomic<std::size_t> issued{0};
    std::atomic<std::size_t> failures{0};
    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    auto started = std::chrono::steady_clock::now();
    for (int c = 0; c < connections; ++c)
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(10, 0);
            std::vector<double> mine;
            while (!go) std::this_thread::yield();
            const auto deadline = std::chrono::steady_clock::now() + duration;
            for (std::size_t n = 0; std::chrono::steady_clock::now() < deadline; ++n) {
                if (issued.fetch_add(1) >= maxRequests) break;
                auto sent = std::chrono::steady_clock::now();
                bool answered = unit(client, c, n);
                double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
                if (answered)
                    mine.push_back(seconds);
                else
                    ++failures;
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    started = std::chrono::steady_clock::now();
    go = true;
    for (auto& t : threads) t.join();
    LoadResult result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.requests = latencies.size();
    result.failures = failures;
    if (!latencies.empty()) {
        auto p99 = latencies.begin() + static_cast<std::ptrdiff_t>(latencies.size() * 99 / 100);
        std::nth_element(latencies.begin(), p99, latencies.end());
        result.p99Seconds = *p99;
    }
    return result;
}

BareServer::BareServer(std::string body, int threads) {
    _server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    _server.set_tcp_nodelay(true);
    _server.set_keep_alive_max_count(100'000);
    _server.set_keep_alive_timeout(5);
    _server.Post(R"(/api/v1/[a-z_]+/[a-z_]+)", [body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/json");
    });
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
}

BareServer::~BareServer() {
    _server.stop();
    _thread.join();
}

}  // namespace bench_server
