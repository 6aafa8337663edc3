// bingo-server under load from 64 kept-alive loopback connections: `user/info` against a bare
// cpp-httplib handler answering the same body, on SQLite and (when a cluster can start)
// PostgreSQL, and guest sign-ups per second on SQLite.
#include <map>
#include <memory>

#include "bench/common/BenchReport.h"
#include "bench/server/LoadClient.h"
#include "tests/server/harness/PgCluster.h"
#include "tests/server/harness/ServerProcess.h"
#include "tests/server/harness/TempDir.h"

using bench_server::LoadRequest;
using bench_server::LoadResult;
using bench_server::RunLoad;
using testing_server::PgCluster;
using testing_server::ServerProcess;
using testing_server::TempDir;

namespace {

constexpr int kConnections = 64;
constexpr auto kWarmUp = std::chrono::milliseconds(300);
constexpr auto kRun = std::chrono::milliseconds(1500);
constexpr std::size_t kMaxRequests = 400'000;
constexpr double kP99Budget = 0.005;
constexpr double kSignupTarget = 5000;

std::map<std::string, double> p99s;  // by benchmark function name
std::string infoBody;                // a real `user/info` answer, for the bare handler

std::map<std::string, std::string> BenchEnv() {
    auto env = testing_server::DefaultServerEnv();
    env["BINGO_THREADS"] = "128";
    env["BINGO_DB_POOL"] = "48";
    env["BINGO_LOGIN_PER_MINUTE_PER_ADDRESS"] = "1000000000";
    return env;
}

// The run's time per answered request, so the collector's figure is 1 / requests per second.
void Report(benchmark::State& state, const std::string& name, const LoadResult& result) {
    if (result.requests == 0 || result.failures > result.requests / 100) {
        std::fprintf(stderr, "%s: %zu answered, %zu failed\n", name.c_str(), result.requests, result.failures);
        state.SkipWithError("too many failed requests");
        return;
    }
    state.SetIterationTime(result.seconds / static_cast<double>(result.requests));
    p99s[name] = result.p99Seconds;
}

LoadResult InfoLoad(const ServerProcess& server) {
    std::vector<LoadRequest> requests;
    for (int c = 0; c < kConnections; ++c) {
        auto me = testing_server::SignInGuest(server, "bench-info-" + std::to_string(c));
        requests.push_back({"/api/v1/user/info", nlohmann::json{{"uid", me["user"]["uid"]}}.dump(), me["token"]});
        if (infoBody.empty()) infoBody = server.PostRaw("user/info", requests.back().body, me["token"]).body;
    }
    auto next = [&](int c, std::size_t) { return requests[static_cast<std::size_t>(c)]; };
    RunLoad(server.Port(), kConnections, kWarmUp, kMaxRequests, next);
    return RunLoad(server.Port(), kConnections, kRun, kMaxRequests, next);
}

void BM_InfoSqlite(benchmark::State& state) {
    for (auto _ : state) {
        TempDir dir("bingo-bench");
        ServerProcess server("sqlite:" + (dir.Path() / "bingo.db").string(), dir.Path(), BenchEnv());
        Report(state, "BM_InfoSqlite", InfoLoad(server));
    }
}

void BM_Bare(benchmark::State& state) {
    for (auto _ : state) {
        bench_server::BareServer bare(infoBody, 128);
        LoadRequest request{"/api/v1/user/info", "{\"uid\":\"1\"}", ""};
        auto next = [&](int, std::size_t) { return request; };
        RunLoad(bare.Port(), kConnections, kWarmUp, kMaxRequests, next);
        Report(state, "BM_Bare", RunLoad(bare.Port(), kConnections, kRun, kMaxRequests, next));
    }
}

void BM_InfoPostgres(benchmark::State& state) {
    for (auto _ : state) {
        std::string why;
        PgCluster* cluster = PgCluster::Shared(why);
        if (!cluster) {
            state.SkipWithError(("no PostgreSQL cluster: " + why).c_str());
            return;
        }
        TempDir dir("bingo-bench");
        ServerProcess server(cluster->NewDatabase(), dir.Path(), BenchEnv());
        Report(state, "BM_InfoPostgres", InfoLoad(server));
    }
}

void BM_GuestSignupSqlite(benchmark::State& state) {
    for (auto _ : state) {
        TempDir dir("bingo-bench");
        ServerProcess server("sqlite:" + (dir.Path() / "bingo.db").string(), dir.Path(), BenchEnv());
        auto next = [](int c, std::size_t n) {
            nlohmann::json body{{"device_id", "bench-" + std::to_string(c) + "-" + std::to_string(n)},
                                {"social_type", 1}, {"platform", "android"}, {"uid", "10002"}};
            return LoadRequest{"/api/v1/user/login", body.dump(), ""};
        };
        Report(state, "BM_GuestSignupSqlite", RunLoad(server.Port(), kConnections, kRun, kMaxRequests, next));
    }
}

// The info runs come first: they capture the answer body the bare handler then serves.
BENCHMARK(BM_InfoSqlite)->Iterations(1)->UseManualTime();
BENCHMARK(BM_Bare)->Iterations(1)->UseManualTime();
BENCHMARK(BM_InfoPostgres)->Iterations(1)->UseManualTime();
BENCHMARK(BM_GuestSignupSqlite)->Iterations(1)->UseManualTime();

void Print(const bench::Results& results) {
    auto rate = [&](const char* name) {
        double perRequest = bench::At(results, std::string(name) + "/iterations:1/manual_time");
        return perRequest > 0 ? 1.0 / perRequest : 0.0;
    };
    auto p99 = [&](const char* name) { return p99s[name]; };
    const double bare = rate("BM_Bare");
    std::printf("# bare handler %.0f req/s; info sqlite %.0f req/s, p99 %.2f ms\n", bare, rate("BM_InfoSqlite"),
                p99("BM_InfoSqlite") * 1000);
    bench::Figure("server_info_vs_bare_sqlite", bare > 0 ? rate("BM_InfoSqlite") / bare : 0, "x", ">= 0.5");
    bench::Figure("server_info_p99_sqlite", p99("BM_InfoSqlite") / kP99Budget, "of 5 ms", "<= 1");
    if (rate("BM_InfoPostgres") > 0) {
        std::printf("# info postgresql %.0f req/s, p99 %.2f ms\n", rate("BM_InfoPostgres"),
                    p99("BM_InfoPostgres") * 1000);
        bench::Figure("server_info_vs_bare_postgresql", bare > 0 ? rate("BM_InfoPostgres") / bare : 0, "x", ">= 0.5");
        bench::Figure("server_info_p99_postgresql", p99("BM_InfoPostgres") / kP99Budget, "of 5 ms", "<= 1");
    } else {
        std::printf("# server_info_postgresql skipped: no PostgreSQL cluster\n");
    }
    std::printf("# guest sign-ups %.0f /s\n", rate("BM_GuestSignupSqlite"));
    bench::Figure("server_guest_signups_sqlite", rate("BM_GuestSignupSqlite") / kSignupTarget, "of 5000/s", ">= 1");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunAndReport(argc, argv, Print); }
