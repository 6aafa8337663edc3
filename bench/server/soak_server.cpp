// bingo-server's resident memory over a long mixed load from 64 kept-alive loopback
// connections: new guests signing up, players reading profiles, and matches (start and end).
// Not one of the bench/run figures, since it runs for minutes:
//   soak_server [MINUTES=10] [sqlite|postgresql]
// prints the resident memory every 30 seconds, then the requests answered and failed, the
// failures by command, HTTP status and answer code.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "bench/server/LoadClient.h"
#include "tests/kit/TempDir.h"
#include "tests/server/harness/PgCluster.h"
#include "tests/server/harness/ServerProcess.h"

using testing_server::ServerProcess;

namespace {

constexpr int kConnections = 64;
constexpr auto kSample = std::chrono::seconds(30);

struct Player {
    std::string uid;
    std::string token;
};

// Failed requests by what they met, so a run says whether the server or the load is at fault.
class Failures {
public:
    // As bench_server::Send, counting a failure by its kind.
    bool Send(httplib::Client& client, const bench_server::LoadRequest& request, std::string* answer = nullptr) {
        httplib::Headers headers;
        if (!request.token.empty()) headers.emplace("Authorization", "Bearer " + request.token);
        auto result = client.Post(request.path.c_str(), headers, request.body, "application/json");
        std::string kind;
        if (!result) {
            kind = "no answer: " + httplib::to_string(result.error());
        } else {
            auto body = nlohmann::json::parse(result->body, nullptr, false);
            const int code = body.is_object() ? body.value("code", -1) : -1;
            if (result->status == 200 && code == 0) {
                if (answer) *answer = std::move(result->body);
                return true;
            }
            kind = "HTTP " + std::to_string(result->status) + " code " + std::to_string(code);
        }
        std::lock_guard lock(_mutex);
        ++_counts[request.path + "  " + kind];
        return false;
    }
    void Print() {
        std::lock_guard lock(_mutex);
        for (const auto& [kind, count] : _counts) std::printf("failed  %8zu  %s\n", count, kind.c_str());
    }

private:
    std::mutex _mutex;
    std::map<std::string, std::size_t> _counts;
};

Failures failures;

bool Match(httplib::Client& client, const Player& player) {
    std::string started;
    if (!failures.Send(client, {"/api/v1/game/game_start", R"({"count_user_card":4})", player.token}, &started))
        return false;
    return failures.Send(client, {"/api/v1/game/game_end", bench_server::PlainMatchEnd(started), player.token});
}

}  // namespace

int main(int argc, char** argv) {
    // A kept-alive connection the server closes (after its request budget) must not end the
    // client when it writes to it; the request counts as failed and the next one reconnects.
    std::signal(SIGPIPE, SIG_IGN);
    const int minutes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string engine = argc > 2 ? argv[2] : "sqlite";
    testkit::TempDir dir("bingo-soak");
    std::string db = "sqlite:" + (dir.Path() / "bingo.db").string();
    if (engine == "postgresql") {
        std::string why;
        auto* cluster = testing_server::PgCluster::Shared(why);
        if (!cluster) {
            std::fprintf(stderr, "no PostgreSQL cluster: %s\n", why.c_str());
            return 1;
        }
        db = cluster->NewDatabase();
    }
    auto env = testing_server::DefaultServerEnv();
    env["BINGO_LOGIN_PER_MINUTE_PER_ADDRESS"] = "1000000000";
    env["BINGO_BALL_SECONDS"] = "0.001";  // a match of a few milliseconds may claim its tally
    env["BINGO_ACCESS_LOG"] = "0";        // the log file would grow instead
    env.erase("BINGO_RANK_REFRESH");
    ServerProcess server(db, dir.Path(), env);

    std::vector<Player> players;
    for (int c = 0; c < kConnections; ++c) {
        auto me = testing_server::SignInGuest(server, "soak-" + std::to_string(c));
        players.push_back({me["user"]["uid"].get<std::string>(), me["token"].get<std::string>()});
    }
    std::atomic<bool> done{false};
    std::thread sampler([&] {
        auto start = std::chrono::steady_clock::now();
        for (auto next = start; !done; next += kSample) {
            auto at = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
            std::printf("%5llds  resident %.1f MB\n", static_cast<long long>(at.count()),
                        static_cast<double>(server.ResidentBytes()) / (1 << 20));
            std::fflush(stdout);
            while (!done && std::chrono::steady_clock::now() < next + kSample)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    // Of every eight units of a connection: one new guest, five profile reads, two matches.
    auto unit = [&](httplib::Client& client, int c, std::size_t n) {
        const Player& me = players[static_cast<std::size_t>(c)];
        switch (n % 8) {
            case 0: {
                nlohmann::json login{{"device_id", "soak-" + std::to_string(c) + "-" + std::to_string(n)},
                                     {"social_type", 1}};
                return failures.Send(client, {"/api/v1/user/login", login.dump(), ""});
            }
            case 3:
            case 6: return Match(client, me);
            default:
                return failures.Send(client, {"/api/v1/user/info", nlohmann::json{{"uid", me.uid}}.dump(), me.token});
        }
    };
    auto result = bench_server::RunUnits(server.Port(), kConnections, std::chrono::minutes(minutes),
                                         static_cast<std::size_t>(-1), unit);
    done = true;
    sampler.join();
    std::printf("end     resident %.1f MB; %zu units answered, %zu failed, %.0f units/s\n",
                static_cast<double>(server.ResidentBytes()) / (1 << 20), result.requests, result.failures,
                result.PerSecond());
    failures.Print();
    return result.failures == 0 ? 0 : 1;
}
