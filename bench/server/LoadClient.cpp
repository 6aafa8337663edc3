/*
 * Generates HTTP load against a local server and reduces the timings to a LoadResult. RunLoad
 * wraps single requests as units for RunUnits, where each connection starts its next unit once the
 * last has ended; RunOpenLoop starts units on a fixed schedule instead. Both give each connection
 * its own thread and client, gather latencies per thread, merge them under a mutex and summarise
 * after joining. BareServer supplies a child process to measure against, and its port is known
 * once the constructor returns.
 */
#include "bench/server/LoadClient.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

namespace bench_server {

bool Send(httplib::Client& client, const LoadRequest& request, std::string* answer) {
    httplib::Headers headers;
    if (!request.token.empty()) headers.emplace("Authorization", "Bearer " + request.token);
    auto result = client.Post(request.path.c_str(), headers, request.body, "application/json");
    // The code is found by a plain text search, so the server must write it without a space after
    // the colon. A transport error, another status or another code returns false and leaves
    // `answer` untouched.
    if (!result || result->status != 200 || result->body.find("\"code\":0") == std::string::npos) return false;
    if (answer) *answer = std::move(result->body);
    return true;
}

LoadResult RunLoad(int port, int connections, std::chrono::milliseconds duration, std::size_t maxRequests,
                   const std::function<LoadRequest(int connection, std::size_t n)>& next) {
    return RunUnits(port, connections, duration, maxRequests,
                    [&](httplib::Client& client, int c, std::size_t n) { return Send(client, next(c, n)); });
}

namespace {

// Keep-alive reuses one connection, so connection setup does not weigh on every request. No-delay
// stops small writes from being held back, and the read timeout turns a silent server into a
// failed unit instead of a hang.
httplib::Client Connect(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(10, 0);
    return client;
}

// Needs a non-empty vector and a percent below 100, or the index would reach the end. With 200
// values, 99 picks index 198. It reorders the values, which does no harm to later calls because
// they don't depend on order.
double Percentile(std::vector<double>& values, int percent) {
    auto at = values.begin() + static_cast<std::ptrdiff_t>(values.size() * static_cast<std::size_t>(percent) / 100);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// `latencies` holds successful units only, so its size is the success count. With none, the
// percentiles and the maximum stay at 0.
LoadResult Summarise(std::vector<double> latencies, std::size_t failures, double seconds) {
    LoadResult result;
    result.seconds = seconds;
    result.requests = latencies.size();
    result.failures = failures;
    if (!latencies.empty()) {
        result.p50Seconds = Percentile(latencies, 50);
        result.p99Seconds = Percentile(latencies, 99);
        result.maxSeconds = *std::max_element(latencies.begin(), latencies.end());
    }
    return result;
}

}  // namespace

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
            auto client = Connect(port);
            // Each thread records into its own vector, so no lock is taken between timed units.
            std::vector<double> mine;
            while (!go) std::this_thread::yield();
            // The deadline is checked before a unit starts, so one begun in time may finish after
            // it.
            const auto deadline = std::chrono::steady_clock::now() + duration;
            for (std::size_t n = 0; std::chrono::steady_clock::now() < deadline; ++n) {
                // fetch_add returns the value before the increment, so a shared budget of 3 lets
                // tickets 0, 1 and 2 through and stops the thread that draws 3.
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
    // Read again once all threads exist, so creating them is not counted in the run's length.
    started = std::chrono::steady_clock::now();
    go = true;
    for (auto& t : threads) t.join();
    return Summarise(std::move(latencies), failures,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

LoadResult RunOpenLoop(int port, int connections, double unitsPerSecond, std::chrono::milliseconds duration,
                       std::size_t maxUnits, const LoadUnit& unit) {
    // 500 units a second for 2 seconds gives 1,000 units, unless `maxUnits` is lower.
    const auto total =
        std::min<std::size_t>(maxUnits, static_cast<std::size_t>(unitsPerSecond *
                                                                 std::chrono::duration<double>(duration).count()));
    std::atomic<std::size_t> failures{0};
    std::mutex mutex;
    std::vector<double> latencies;
    std::vector<httplib::Client> clients;
    for (int c = 0; c < connections; ++c) clients.push_back(Connect(port));
    // The short lead gives the threads time to start before unit 0 is due.
    const auto start = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c)
        threads.emplace_back([&, c] {
            std::vector<double> mine;
            // Connections take units in strides without a shared counter: of four, connection 1
            // runs 1, 5, 9 and so on. Here `k` numbers units across the whole run, whereas
            // RunUnits counts per connection.
            for (std::size_t k = static_cast<std::size_t>(c); k < total; k += static_cast<std::size_t>(connections)) {
                // Due times are computed from `start`, so delays don't add up into drift: at 200 a
                // second, unit 50 is due after 250 ms.
                const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(static_cast<double>(k) / unitsPerSecond));
                // Returns at once when the due time has passed, so a late connection catches up. A
                // unit due at 250 ms, begun at 300 and taking 10 is recorded as 60 ms.
                std::this_thread::sleep_until(due);
                bool answered = unit(clients[static_cast<std::size_t>(c)], c, k);
                double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - due).count();
                if (answered)
                    mine.push_back(seconds);
                else
                    ++failures;
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    for (auto& t : threads) t.join();
    return Summarise(std::move(latencies), failures,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

BareServer::BareServer(const std::string& body, int threads) {
    _bodyFile =
        (std::filesystem::temp_directory_path() / ("bingo-bare-" + std::to_string(getpid()) + ".json")).string();
    // The temporary stream closes at the end of this statement, so the body is written out before
    // the child starts.
    std::ofstream(_bodyFile) << body;
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    const std::string threadText = std::to_string(threads);
    _pid = fork();
    if (_pid < 0) throw std::runtime_error("fork failed");
    if (_pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(BARE_SERVER_BIN, BARE_SERVER_BIN, threadText.c_str(), _bodyFile.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit leaves without flushing stdio buffers copied from the
        // parent.
        _exit(127);
    }
    // The parent must drop its write end, or fgets would never see end of file when the child
    // exits without printing a line.
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char line[128] = {};
    const bool started =
        in && std::fgets(line, sizeof line, in) && std::sscanf(line, "listening on 127.0.0.1:%d", &_port) == 1;
    if (in) std::fclose(in);
    if (!started) {
        // A constructor that throws gets no destructor call, so the child is killed and reaped
        // here.
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        throw std::runtime_error("bare_server did not start");
    }
}

BareServer::~BareServer() {
    kill(_pid, SIGTERM);
    // Waits for the child to exit, which also reaps it, before its body file is removed.
    waitpid(_pid, nullptr, 0);
    std::filesystem::remove(_bodyFile);
}

std::string PlainMatchEnd(const std::string& started) {
    // Only the game key comes from the reply, tying the settlement to that match; the other fields
    // are fixed.
    nlohmann::json end{{"game_key", nlohmann::json::parse(started, nullptr, false)["data"]["game_key"]},
                       {"score", 0},
                       {"count_bingo", 0},
                       {"count_remain_turn", 0},
                       {"count_marking", 4},
                       {"item_index_list", nlohmann::json::array()},
                       {"is_double_xp", 0},
                       {"is_double_coin", 0},
                       {"add_coin", 0},
                       {"puzzle_no", 1},
                       {"part_no_array", nlohmann::json::array()}};
    return end.dump();
}

}  // namespace bench_server
