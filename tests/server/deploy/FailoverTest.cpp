// The deployment of deploy/ under load: simulated players through the balancer while one
// server is killed with -9 and later restarted.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <pqxx/pqxx>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "protocol/PurchaseReceipt.h"
#include "server/seed/SeedTables.h"
#include "tests/kit/TempDir.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Runs deploy/local-cluster with `args`; its stdout, or nullopt when it failed.
std::optional<std::string> LocalCluster(const std::vector<std::string>& args) {
    // The strings in text own the characters that argv points to, so text must not grow once the
    // pointers are taken. execv also needs the closing null pointer.
    std::vector<std::string> text{BINGO_LOCAL_CLUSTER};
    text.insert(text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : text) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);  // else the servers it starts hold the pipe open
        setenv("BINGO_SERVER_BIN", BINGO_SERVER_BIN, 1);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves without flushing stdio buffers copied from
        // the parent, and the status 127 makes the parent return nullopt.
        _exit(127);
    }
    // The parent has to drop its own write end, or read would never see the end of the output.
    close(out[1]);
    std::string answer;
    char buffer[512];
    // The pipe is drained before waitpid: a child blocked on a full pipe would never exit, and
    // both sides would wait for each other.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return answer;
}

// Value of the first line that starts with exactly `name = `, where 3 is the length of " = ": for
// the name "db", the line "db = x" gives "x". A missing file or name gives an empty string.
std::string Setting(const std::filesystem::path& config, const std::string& name) {
    std::ifstream in(config);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + " = ", 0) == 0) return line.substr(name.size() + 3);
    return {};
}

// An answer as the client saw it: none (cut off, or refused by the balancer) or a code.
std::optional<int> Ask(httplib::Client& client, const std::string& command, const json& body,
                       const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto result = client.Post("/api/v1/" + command, headers, body.dump(), "application/json");
    if (!result || result->status != 200) return std::nullopt;
    // Parsing with exceptions off turns a malformed body into a value that is not an object, so a
    // truncated answer counts as none instead of throwing in a player's thread.
    auto answer = json::parse(result->body, nullptr, false);
    if (!answer.is_object() || !answer.contains("code")) return std::nullopt;
    return answer["code"].get<int>();
}

// What all the players' threads report. The containers are changed only under the mutex, while the
// counter is atomic; the test reads them without the lock, but only after joining every thread.
struct Outcome {
    std::mutex mutex;
    std::set<std::string> receiptsAnswered;           // answered 0 or 7: credited
    std::map<std::string, int> matchesAnsweredByUid;  // game_end answered 0 or 7
    std::vector<Clock::time_point> failures;          // when a request went unanswered
    std::atomic<int> answered{0};
};

// Starts a cluster for the test and learns the balancer's port and the server pids from what the
// script prints. The port doubles as the sign that there is something to stop.
class FailoverTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists("/usr/lib/postgresql/15/bin/initdb") ||
            system("command -v haproxy >/dev/null") != 0)
            GTEST_SKIP() << "needs PostgreSQL 15 and haproxy";
        auto started = LocalCluster({"start", "--dir", _dir.Path().string(), "--setting", "access_log=1"});
        ASSERT_TRUE(started) << "local-cluster start failed";
        std::smatch match;
        // The balancer's address has to be the very first line printed. The match points into
        // *started, which therefore must stay alive and unchanged while match is used.
        ASSERT_TRUE(std::regex_search(*started, match, std::regex("^http://127\\.0\\.0\\.1:(\\d+)\n"))) << *started;
        _port = std::stoi(match[1]);
        // Pids are kept in the order printed, and the test relies on that: index 1 has to be the
        // server that the script calls 2.
        std::regex pidLine("server pid (\\d+)");
        for (std::sregex_iterator i(started->begin(), started->end(), pidLine), end; i != end; ++i)
            _pids.push_back(std::stoi((*i)[1]));
        ASSERT_EQ(_pids.size(), 3u) << *started;
    }
    void TearDown() override {
        // TearDown runs even when SetUp skipped or failed; the port is still 0 if no address was
        // read, and then stop is not called.
        if (_port) LocalCluster({"stop", "--dir", _dir.Path().string()});
    }

    // One simulated player's rounds until `until`: sign in, the lobby, a match, a purchase.
    void Play(int n, Clock::time_point until, const std::string& receiptKey, Outcome& outcome) {
        httplib::Client client("127.0.0.1", _port);
        // Short limits keep a player from hanging on a dead server: one second to connect, five to
        // wait for data.
        client.set_connection_timeout(1, 0);
        client.set_read_timeout(5, 0);
        const std::string product = server::seed::Table("shop_coin")->at(0)["product_id"];
        // Retried after a cut-off: commands the server answers alike when they come twice
        // (a receipt or a match is credited once; a second time answers 7).
        auto safely = [&](const std::string& command, const json& body, const std::string& token) {
            // Attempts may run up to five seconds past the end of play, so a request cut off in
            // the last round can still find out whether it was credited. When the attempts or the
            // time run out the result is nullopt, and the callers then record nothing as answered.
            for (int attempt = 0; attempt < 20 && Clock::now() < until + std::chrono::seconds(5); ++attempt) {
                if (auto code = Ask(client, command, body, token)) {
                    ++outcome.answered;
                    return code;
                }
                std::lock_guard lock(outcome.mutex);
                // The time noted is when the client noticed the failure, not when it sent the
                // request. Each failed attempt adds its own entry, and the test compares these
                // times with the moment of the kill.
                outcome.failures.push_back(Clock::now());
            }
            return std::optional<int>();
        };
        for (int round = 0; Clock::now() < until; ++round) {
            // Each player cycles through three devices: player 4 uses failover-4-0, failover-4-1,
            // failover-4-2 and then failover-4-0 again, so later rounds sign in again with a
            // device already seen.
            std::string device = "failover-" + std::to_string(n) + "-" + std::to_string(round % 3);
            auto login = client.Post("/api/v1/user/login",
                                     json{{"uid", "10002"},
                                          {"platform", "android"},
                                          {"device_id", device},
                                          {"user_version", "1.0"},
                                          {"social_type", 1},
                                          {"social_id", ""},
                                          {"social_name", ""},
                                          {"onesignal_player_id", ""}}
                                         .dump(),
                                     "application/json");
            // The login is not repeated within the round, as nothing else can run without its
            // token. The next round tries again with the next device.
            if (!login || login->status != 200) {
                std::lock_guard lock(outcome.mutex);
                outcome.failures.push_back(Clock::now());
                continue;
            }
            auto me = json::parse(login->body)["data"];
            // The uid is accepted as a JSON string or number. Either way the map key becomes bare
            // digits, which the test later turns back into a number for its query.
            const auto& id = me["user"]["uid"];
            std::string token = me["token"], uid = id.is_string() ? id.get<std::string>() : id.dump();
            safely("user/info", {{"uid", uid}}, token);
            safely("lobby/game_info", json::object(), token);
            // A start cut off is not repeated: it might have opened a match; the next round starts anew.
            auto start = client.Post("/api/v1/game/game_start", {{"Authorization", "Bearer " + token}},
                                     json{{"count_user_card", 1}}.dump(), "application/json");
            if (start && start->status == 200) {
                auto key = json::parse(start->body)["data"]["game_key"];
                json end{{"game_key", key},
                         {"score", 0},
                         {"count_bingo", 0},
                         {"count_remain_turn", 15},
                         {"count_marking", 1},
                         {"item_index_list", json::array()},
                         {"is_double_xp", 0},
                         {"is_double_coin", 0},
                         {"add_coin", 0},
                         {"puzzle_no", 1},
                         {"part_no_array", json::array()}};
                // If the first game_end was credited but its answer was lost, the retry answers 7.
                // Counting only 0 would leave that match out of what the database must show.
                if (auto code = safely("game/game_end", end, token); code && (*code == 0 || *code == 7)) {
                    std::lock_guard lock(outcome.mutex);
                    ++outcome.matchesAnsweredByUid[uid];
                }
            }
            // The id is unique to the player and round, for example order-4-17, and is made once,
            // outside the retries. Every attempt therefore sends the same receipt, which is what
            // lets the server recognise a repeat.
            std::string receiptId = "order-" + std::to_string(n) + "-" + std::to_string(round);
            json pay{{"product_id", product},
                     {"type", 1},
                     {"receipt", protocol::PurchaseReceipt{receiptId, product}.Sign(receiptKey)},
                     {"currency_price", "0.99"},
                     {"currency_code", "USD"}};
            if (auto code = safely("shop/set_user_payment", pay, token); code && (*code == 0 || *code == 7)) {
                std::lock_guard lock(outcome.mutex);
                outcome.receiptsAnswered.insert(receiptId);
            }
        }
    }

    // As a member, the directory outlives TearDown, so the stop command still finds the cluster's
    // files.
    testkit::TempDir _dir{"bingo-failover"};
    int _port = 0;
    std::vector<int> _pids;
};

// Play lasts eight seconds: the second server is killed after about two and restarted after about
// five, which leaves some three seconds of load to reach it again. Once the players are done, what
// they saw answered is compared with the database.
TEST_F(FailoverTest, ServersDieAndComeBackWithoutLosingAnAnsweredRequest) {
    const std::string receiptKey = Setting(_dir.Path() / "server.conf", "receipt_key");
    Outcome outcome;
    auto begin = Clock::now();
    auto until = begin + std::chrono::seconds(8);
    std::vector<std::thread> players;
    for (int n = 0; n < 12; ++n) players.emplace_back([&, n] { Play(n, until, receiptKey, outcome); });

    std::this_thread::sleep_for(std::chrono::seconds(2));
    // SIGKILL cannot be caught, so the server gets no chance to finish open requests or close its
    // connections in order.
    ASSERT_EQ(kill(_pids[1], SIGKILL), 0);
    auto killed = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    auto restarted = LocalCluster({"restart-server", "--dir", _dir.Path().string(), "2"});
    const auto accessLog = _dir.Path() / "server-2" / "access.log";
    // Measured once the restart command has returned, while the players are still running, so that
    // later growth can only come from the restarted server. Without a log yet, the baseline is 0.
    const auto servedBefore = std::filesystem::exists(accessLog) ? std::filesystem::file_size(accessLog) : 0;
    // The restart's result is checked only after this: returning from the test while threads are
    // still joinable would end the process through std::terminate.
    for (auto& p : players) p.join();
    ASSERT_TRUE(restarted) << "restart-server failed";

    // The balancer takes the dead server out at its first refused connection, and the health
    // checks (two misses of 500 ms) at the latest: nothing unanswered after that.
    for (auto failed : outcome.failures)
        EXPECT_LT(failed - killed, std::chrono::seconds(2)) << "a request failed long after the kill";
    // Guards against a run that passes because hardly anything was served. Only answers to retried
    // commands are counted, not logins or match starts.
    EXPECT_GT(outcome.answered.load(), 200);
    // The restarted server is back in the rotation.
    ASSERT_TRUE(std::filesystem::exists(accessLog));
    EXPECT_GT(std::filesystem::file_size(accessLog), servedBefore) << "the restarted server got no request";

    pqxx::connection db(Setting(_dir.Path() / "server.conf", "db"));
    pqxx::nontransaction read(db);
    std::set<std::string> credited;
    for (const auto& row : read.exec("SELECT receipt_id FROM purchases")) credited.insert(row[0].as<std::string>());
    // Checked in one direction only: a receipt on record without an answer is allowed, since the
    // connection may have broken after the server committed.
    for (const auto& id : outcome.receiptsAnswered) EXPECT_TRUE(credited.count(id)) << id << " answered, not on record";
    // Every balance is what its ledger adds up to.
    for (const auto& row : read.exec("SELECT p.uid, p.coin, COALESCE((SELECT SUM(delta) FROM ledger l "
                                     "WHERE l.uid = p.uid AND l.asset = 'coin'), 0) FROM players p"))
        EXPECT_EQ(row[1].as<long long>(), row[2].as<long long>()) << "player " << row[0].as<long long>();
    // Each receipt credited once: one coin grant per purchase row.
    auto grants =
        read.exec1("SELECT COUNT(*) FROM ledger WHERE reason = 'purchase' AND asset = 'coin'")[0].as<long long>();
    // A receipt granted twice would make the grants outnumber the distinct receipt ids, and a
    // purchase without its grant would leave them short.
    EXPECT_EQ(static_cast<std::size_t>(grants), credited.size());
    // Each match counted once: no more than were started, at least those the clients saw answered.
    for (const auto& [uid, matches] : outcome.matchesAnsweredByUid) {
        // exec1 throws unless exactly one row comes back, so a uid the clients played with but the
        // database lacks also fails the test.
        auto games =
            read.exec1("SELECT count_game FROM players WHERE uid = " + read.quote(std::stoll(uid)))[0].as<long long>();
        EXPECT_GE(games, matches) << "player " << uid;
    }
}

}  // namespace
