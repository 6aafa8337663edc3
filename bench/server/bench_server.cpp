// bingo-server under load from 64 kept-alive loopback connections, on SQLite and (when a cluster
// can start) PostgreSQL, each with a fresh database and with 100,000 players in it:
// - `user/info` against a bare cpp-httplib server (its own process, set up as the server is)
//   answering the same body, in interleaved short windows, the median of the rounds' ratios;
// - a match pair (`game_start` then `game_end`): its closed-loop maximum, then its latency
//   open-loop at 25%, 50% and 75% of that maximum, timed from when each pair was due;
// guest sign-ups per second on SQLite; and, with 100,000 and 1,000,000 ranked players on SQLite,
// the server's resident memory and the pair's latency at a fixed open-loop rate against the
// same rate with no one ranked.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "bench/common/BenchReport.h"
#include "bench/server/LoadClient.h"
#include "server/db/Store.h"
#include "tests/kit/TempDir.h"
#include "tests/server/harness/PgCluster.h"
#include "tests/server/harness/ServerProcess.h"

using bench_server::LoadRequest;
using bench_server::LoadResult;
using bench_server::RunLoad;
using testing_server::PgCluster;
using testing_server::ServerProcess;
using testkit::TempDir;

namespace {

constexpr int kConnections = 64;
constexpr auto kWarmUp = std::chrono::milliseconds(300);
constexpr auto kRun = std::chrono::milliseconds(1500);
constexpr auto kWindow = std::chrono::milliseconds(400);  // one side of an interleaved round
constexpr int kRounds = 5;
constexpr auto kOpenRun = std::chrono::milliseconds(1500);
constexpr int kOpenLoads[] = {25, 50, 75};  // percent of the measured maximum
constexpr std::size_t kMaxRequests = 400'000;
constexpr double kP99Budget = 0.005;
constexpr double kSignupTarget = 5000;
constexpr int kSeededPlayers = 100'000;
constexpr double kRankedPairRate = 300;  // pairs per second: well below the pair's maximum
constexpr double kRssBudget = 300e6;
constexpr double kExtraLatencyBudget = 0.020;

struct Measured {
    double requestsPerSecond = 0;
    double p50Seconds = 0;
    double p99Seconds = 0;
    double failed = 0;  // fraction of units that did not answer code 0
    double vsBare = 0;  // info only: the median of the interleaved rounds' ratios
    double maxSeconds = 0;
    double residentBytes = 0;  // ranked runs only
};
std::map<std::string, Measured> measured;        // by figure stem, e.g. "info_sqlite", "pair_50_sqlite"
std::unique_ptr<bench_server::BareServer> bare;  // started with the first real `user/info` answer

std::map<std::string, std::string> BenchEnv() {
    auto env = testing_server::DefaultServerEnv();
    env["BINGO_THREADS"] = "128";
    env["BINGO_DB_POOL"] = "16";  // the default: about the cores the database has (server/README.md)
    env["BINGO_LOGIN_PER_MINUTE_PER_ADDRESS"] = "1000000000";
    env["BINGO_BALL_SECONDS"] = "0.001";  // a match of a few milliseconds may claim its tally
    env.erase("BINGO_RANK_REFRESH");      // the ranking held as a server holds it
    return env;
}

// `requestsPerUnit` turns units (a pair counts two) into requests per second. Failures are
// reported with the figures rather than hiding them.
void Record(benchmark::State& state, const std::string& name, const LoadResult& result, int requestsPerUnit = 1) {
    if (result.requests == 0) {
        std::fprintf(stderr, "%s: none answered, %zu failed\n", name.c_str(), result.failures);
        state.SkipWithError("no request answered");
        return;
    }
    state.SetIterationTime(result.seconds / static_cast<double>(result.requests));
    const double units = static_cast<double>(result.requests + result.failures);
    measured[name] = {result.PerSecond() * requestsPerUnit,
                      result.p50Seconds,
                      result.p99Seconds,
                      static_cast<double>(result.failures) / units,
                      0,
                      result.maxSeconds};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Player {
    std::string uid;
    std::string token;
};

std::vector<Player> SignInPlayers(const ServerProcess& server, const std::string& prefix) {
    std::vector<Player> players;
    for (int c = 0; c < kConnections; ++c) {
        auto me = testing_server::SignInGuest(server, prefix + std::to_string(c));
        players.push_back({me["user"]["uid"].get<std::string>(), me["token"].get<std::string>()});
    }
    return players;
}

// The server's closed-loop `user/info` result over all its windows, and the median ratio of
// its rate to the bare server's in rounds of one window each, bare first.
std::pair<LoadResult, double> InfoLoad(const ServerProcess& server) {
    std::vector<LoadRequest> requests;
    for (const auto& player : SignInPlayers(server, "bench-info-"))
        requests.push_back({"/api/v1/user/info", nlohmann::json{{"uid", player.uid}}.dump(), player.token});
    if (!bare)
        bare = std::make_unique<bench_server::BareServer>(
            server.PostRaw("user/info", requests[0].body, requests[0].token).body, 128);
    auto next = [&](int c, std::size_t) { return requests[static_cast<std::size_t>(c)]; };
    RunLoad(bare->Port(), kConnections, kWarmUp, kMaxRequests, next);
    RunLoad(server.Port(), kConnections, kWarmUp, kMaxRequests, next);
    LoadResult all;
    std::vector<double> ratios, p99s;
    for (int round = 0; round < kRounds; ++round) {
        const auto base = RunLoad(bare->Port(), kConnections, kWindow, kMaxRequests, next);
        const auto mine = RunLoad(server.Port(), kConnections, kWindow, kMaxRequests, next);
        if (base.PerSecond() > 0) ratios.push_back(mine.PerSecond() / base.PerSecond());
        all.requests += mine.requests;
        all.failures += mine.failures;
        all.seconds += mine.seconds;
        p99s.push_back(mine.p99Seconds);
    }
    all.p99Seconds = Median(p99s);
    return {all, Median(ratios)};
}

// One match per unit: its start, then an end whose tally (only the free centres) any match allows.
bench_server::LoadUnit PairUnit(const std::vector<Player>& players) {
    const std::string startBody = nlohmann::json{{"count_user_card", 4}}.dump();
    return [&players, startBody](httplib::Client& client, int c, std::size_t) {
        const std::string& token = players[static_cast<std::size_t>(c) % players.size()].token;
        std::string started;
        if (!bench_server::Send(client, {"/api/v1/game/game_start", startBody, token}, &started)) return false;
        return bench_server::Send(client, {"/api/v1/game/game_end", bench_server::PlainMatchEnd(started), token});
    };
}

// The closed-loop maximum (pairs back to back on every connection), then the open-loop runs at
// fractions of it, each recorded as "pair_PERCENT_STEM".
void MatchLoad(benchmark::State& state, const ServerProcess& server, const std::string& stem) {
    const auto players = SignInPlayers(server, "bench-match-");
    const auto unit = PairUnit(players);
    bench_server::RunUnits(server.Port(), kConnections, kWarmUp, kMaxRequests, unit);
    const auto closed = bench_server::RunUnits(server.Port(), kConnections, kRun, kMaxRequests, unit);
    Record(state, "match_" + stem, closed, 2);
    for (int percent : kOpenLoads) {
        const double rate = closed.PerSecond() * percent / 100;
        if (rate <= 0) continue;
        Record(state, "pair_" + std::to_string(percent) + "_" + stem,
               bench_server::RunOpenLoop(server.Port(), kConnections, rate, kOpenRun, kMaxRequests, unit));
    }
}

// The schema, as a server makes it at its first start.
void Migrate(const std::string& url, const std::filesystem::path& dir) {
    ServerProcess(url, dir / "migrate", BenchEnv()).Stop();
}

// `players` players with scores (and, with `owning`, what a new player owns and a sign-in token
// each), in one statement per table and one transaction, as a populated game's database would
// hold them. Before the server starts: it reads the ranking once, at start.
void SeedPlayers(const std::string& url, int players, bool owning) {
    auto store = server::Store::Open(url, 1);
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string numbers =
        "WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(players) + ") ";
    store->Write([&](server::Tx& tx) {
        tx.Exec(
            "INSERT INTO players (uid, social_type, social_id, fb_uid, nickname, coin, ball, score, last_access_at, "
            "reg_at) " +
                numbers +
                "SELECT 1000000 + i, 1, 'seed-' || i, '', 'Seed ' || i, 1000, 5, (i * 7919) % 50000, CAST(? AS BIGINT) "
                "- i, "
                "CAST(? AS BIGINT) - i FROM n",
            {now, now});
        if (owning) {
            tx.Exec("INSERT INTO player_items (uid, item_idx, count) " + numbers +
                    ", k (idx) AS (SELECT 1 UNION ALL SELECT idx + 1 FROM k WHERE idx < 7) "
                    "SELECT 1000000 + i, idx, 3 FROM n, k");
            tx.Exec("INSERT INTO tokens (hash, uid, expires_at) " + numbers +
                        "SELECT 'seed-' || i, 1000000 + i, ? FROM n",
                    {now + 3600});
        }
        tx.Exec("ANALYZE");
        tx.Commit();
    });
}

// Info and a match on one server; `stem` names the figures.
void Measure(benchmark::State& state, const std::string& stem, const std::string& db, bool seeded) {
    TempDir dir("bingo-bench");
    if (seeded) {
        Migrate(db, dir.Path());
        SeedPlayers(db, kSeededPlayers, true);
    }
    ServerProcess server(db, dir.Path(), BenchEnv());
    const auto [info, vsBare] = InfoLoad(server);
    Record(state, "info_" + stem, info);
    measured["info_" + stem].vsBare = vsBare;
    MatchLoad(state, server, stem);
    // Why requests failed, from the server's own log, so a failure figure can be chased.
    std::istringstream log(server.Log());
    int shown = 0;
    for (std::string line; std::getline(log, line) && shown < 3;)
        if (line.find("failed:") != std::string::npos) {
            std::fprintf(stderr, "%s: %s\n", stem.c_str(), line.c_str());
            ++shown;
        }
}

std::string SqliteUrl(const TempDir& dir) { return "sqlite:" + (dir.Path() / "bingo.db").string(); }

void BM_Sqlite(benchmark::State& state) {
    const bool seeded = state.range(0) != 0;
    for (auto _ : state) {
        TempDir dir("bingo-bench-db");
        Measure(state, seeded ? "sqlite_100k" : "sqlite", SqliteUrl(dir), seeded);
    }
}

void BM_Postgres(benchmark::State& state) {
    const bool seeded = state.range(0) != 0;
    for (auto _ : state) {
        std::string why;
        PgCluster* cluster = PgCluster::Shared(why);
        if (!cluster) {
            state.SkipWithError(("no PostgreSQL cluster: " + why).c_str());
            return;
        }
        Measure(state, seeded ? "postgresql_100k" : "postgresql", cluster->NewDatabase(), seeded);
    }
}

void BM_GuestSignupSqlite(benchmark::State& state) {
    for (auto _ : state) {
        TempDir dir("bingo-bench");
        ServerProcess server(SqliteUrl(dir), dir.Path(), BenchEnv());
        auto next = [](int c, std::size_t n) {
            nlohmann::json body{{"device_id", "bench-" + std::to_string(c) + "-" + std::to_string(n)},
                                {"social_type", 1},
                                {"platform", "android"},
                                {"uid", "10002"}};
            return LoadRequest{"/api/v1/user/login", body.dump(), ""};
        };
        Record(state, "signup_sqlite", RunLoad(server.Port(), kConnections, kRun, kMaxRequests, next));
    }
}

// Pairs at a fixed open-loop rate with `ranked` players ranked (0: no one but the bench's own),
// and the server's resident memory after them.
void BM_RankedSqlite(benchmark::State& state) {
    const int ranked = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TempDir dir("bingo-bench-db");
        const std::string db = SqliteUrl(dir);
        Migrate(db, dir.Path());
        if (ranked > 0) SeedPlayers(db, ranked, false);
        ServerProcess server(db, dir.Path() / "server", BenchEnv());
        const auto players = SignInPlayers(server, "bench-ranked-");
        const auto unit = PairUnit(players);
        bench_server::RunUnits(server.Port(), kConnections, kWarmUp, kMaxRequests, unit);
        const std::string name = "ranked_" + std::to_string(ranked);
        Record(state, name,
               bench_server::RunOpenLoop(server.Port(), kConnections, kRankedPairRate, kRun, kMaxRequests, unit));
        measured[name].residentBytes = static_cast<double>(server.ResidentBytes());
    }
}

// Analytics batches of 100 events each from every connection's player, on SQLite; each
// connection numbers its own events, so every batch stores 100 new rows.
void BM_EventBatchesSqlite(benchmark::State& state) {
    constexpr int kEventsPerBatch = 100;
    for (auto _ : state) {
        TempDir dir("bingo-bench");
        auto env = BenchEnv();
        env["BINGO_EVENT_BATCHES_PER_MINUTE"] = "1000000000";
        ServerProcess server(SqliteUrl(dir), dir.Path(), env);
        const auto players = SignInPlayers(server, "bench-events-");
        auto next = [&](int c, std::size_t n) {
            nlohmann::json events = nlohmann::json::array();
            for (int i = 0; i < kEventsPerBatch; ++i)
                events.push_back({{"seq", static_cast<int>(n) * kEventsPerBatch + i},
                                  {"name", "BINGO_STARTED"},
                                  {"value", 1},
                                  {"at", "2024-03-06T10:00:00Z"},
                                  {"params",
                                   {{"PLAYER_UID", players[static_cast<std::size_t>(c)].uid},
                                    {"PLATFORM", "Mobile Android"},
                                    {"PLAYER_LEVEL", 7},
                                    {"BINGO_CARD_TYPE", 4},
                                    {"PUZZLE_TYPE", "Sunny Farm"}}}});
            nlohmann::json body{{"source", "bench-" + std::to_string(c)}, {"dropped", 0}, {"events", events}};
            return LoadRequest{"/api/v1/analytics/app_events", body.dump(), players[static_cast<std::size_t>(c)].token};
        };
        Record(state, "events_sqlite", RunLoad(server.Port(), kConnections, kRun, kMaxRequests, next), kEventsPerBatch);
    }
}

// The first info run captures the answer body the bare server then serves.
BENCHMARK(BM_Sqlite)->Arg(0)->Iterations(1)->UseManualTime();
BENCHMARK(BM_Sqlite)->Arg(1)->Iterations(1)->UseManualTime();
BENCHMARK(BM_Postgres)->Arg(0)->Iterations(1)->UseManualTime();
BENCHMARK(BM_Postgres)->Arg(1)->Iterations(1)->UseManualTime();
BENCHMARK(BM_GuestSignupSqlite)->Iterations(1)->UseManualTime();
BENCHMARK(BM_EventBatchesSqlite)->Iterations(1)->UseManualTime();
BENCHMARK(BM_RankedSqlite)->Arg(0)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->UseManualTime();

void Print(const bench::Results&) {
    std::printf("# the machine is shared with other work: absolute rates drift; ratios are measured interleaved\n");
    for (const char* stem : {"sqlite", "sqlite_100k", "postgresql", "postgresql_100k"}) {
        const std::string tail = std::string("_") + stem;
        auto info = measured.find("info" + tail);
        auto match = measured.find("match" + tail);
        if (info == measured.end() || match == measured.end()) {
            std::printf("# server figures on %s skipped\n", stem);
            continue;
        }
        std::printf("# info %s %.0f req/s, p99 %.2f ms (closed loop)\n", stem, info->second.requestsPerSecond,
                    info->second.p99Seconds * 1000);
        // user/info's rate against the bare server's in the same rounds.
        bench::Figure("server_info_vs_bare" + tail, info->second.vsBare, "x", ">= 0.5");
        bench::Figure("server_info_p99" + tail, info->second.p99Seconds / kP99Budget, "of 5 ms", "<= 1");
        bench::Figure("server_info_failed" + tail, info->second.failed, "of requests", "0");
        // The pair's closed-loop maximum: what the open-loop loads are fractions of.
        const double pairs = match->second.requestsPerSecond / 2;
        std::printf("# match pairs %s %.0f /s (%.0f req/s) closed loop\n", stem, pairs,
                    match->second.requestsPerSecond);
        bench::Figure("server_match_failed" + tail, match->second.failed, "of pairs", "0");
        for (int percent : kOpenLoads) {
            auto it = measured.find("pair_" + std::to_string(percent) + tail);
            if (it == measured.end()) continue;
            std::printf("# pair at %d%% (%.0f /s open loop) %s: p50 %.2f ms, p99 %.2f ms\n", percent,
                        pairs * percent / 100, stem, it->second.p50Seconds * 1000, it->second.p99Seconds * 1000);
            // A pair's p99 from when it was due, against the 5 ms bound; the bound holds at half load.
            bench::Figure("server_pair_p99_at_" + std::to_string(percent) + "pct" + tail,
                          it->second.p99Seconds / kP99Budget, "of 5 ms", percent == 50 ? "<= 1" : "none, reported");
            bench::Figure("server_pair_failed_at_" + std::to_string(percent) + "pct" + tail, it->second.failed,
                          "of pairs", "0");
        }
    }
    const double signups = measured["signup_sqlite"].requestsPerSecond;
    std::printf("# guest sign-ups %.0f /s\n", signups);
    bench::Figure("server_guest_signups_sqlite", signups / kSignupTarget, "of 5000/s", ">= 1");
    const auto& events = measured["events_sqlite"];
    std::printf("# analytics events %.0f /s in batches of 100\n", events.requestsPerSecond);
    bench::Figure("server_events_sqlite", events.requestsPerSecond / 100'000, "of 100,000/s", ">= 1");
    bench::Figure("server_events_failed_sqlite", events.failed, "of batches", "0");
    // Ranked players cost memory and may stall settlements: each against the run with no one ranked.
    const auto none = measured.find("ranked_0");
    for (const char* count : {"100000", "1000000"}) {
        auto it = measured.find(std::string("ranked_") + count);
        if (it == measured.end() || none == measured.end()) continue;
        const auto& r = it->second;
        std::printf(
            "# %s ranked: pairs at %.0f/s p50 %.2f ms, p99 %.2f ms, slowest %.2f ms (none ranked: p99 %.2f ms, "
            "slowest %.2f ms), server %.0f MB resident\n",
            count, kRankedPairRate, r.p50Seconds * 1000, r.p99Seconds * 1000, r.maxSeconds * 1000,
            none->second.p99Seconds * 1000, none->second.maxSeconds * 1000, r.residentBytes / 1e6);
        const std::string tail = std::string("_") + count + "_ranked_sqlite";
        bench::Figure("server_rss" + tail, r.residentBytes / kRssBudget, "of 300 MB", "<= 1");
        // The slowest settlement past the usual worst one (the p99 with no one ranked).
        bench::Figure("server_pair_slowest_extra" + tail,
                      std::max(0.0, r.maxSeconds - none->second.p99Seconds) / kExtraLatencyBudget, "of 20 ms", "<= 1");
        bench::Figure("server_pair_failed" + tail, r.failed, "of pairs", "0");
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunAndReport(argc, argv, Print); }
