// The analytics command and the operator's report: batches stored whole or refused whole, an
// event sent twice stored once, a queue that waited out a stopped server delivered once, and
// the daily figures of a known table of events.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <thread>

#include "client/analytics/AppEventUpload.h"
#include "client/net/NetworkManager.h"
#include "platform/QueuedAppEventLog.h"
#include "server/Report.h"
#include "tests/server/harness/ServerTest.h"

using nlohmann::json;
using testing_server::ServerTest;
using testing_server::SignInGuest;

namespace {

// Posts batches of analytics events to a running server, directly or through the device's queue,
// and reads the outcome from the database beside it. Event and Batch build bodies that are
// accepted by default, so a test spells out just the part it is about. Batches made here share one
// source, which leaves seq to tell their events apart; sending the same seq again stands for a
// retry. The report tests need no running server: they start and stop one to get a migrated
// database, then read the printed table.
json Event(int seq, const std::string& name = "BINGO_STARTED", json params = {{"BINGO_CARD_TYPE", 2}}) {
    return {{"seq", seq}, {"name", name}, {"value", 1}, {"at", "2024-03-06T10:00:00Z"}, {"params", params}};
}

// A braced list of two events becomes a JSON array, because nlohmann makes an object only from
// pairs that begin with a string. dropped is the number of events the device reports as lost, and
// it is added up apart from the stored ones.
json Batch(json events, int dropped = 0) {
    return {{"source", "device-queue-1"}, {"dropped", dropped}, {"events", std::move(events)}};
}

class EventsTest : public ServerTest {
protected:
    // Opens a new store for each call. The result is used unchecked, so the query must give one
    // row; an aggregate such as COUNT does so even on an empty table.
    std::int64_t Count(const std::string& sql) {
        auto store = OpenStore();
        return store->ReadOne(sql, {})->Int(0);
    }
};

TEST_P(EventsTest, ABatchIsStoredAndAnEventSentAgainIsStoredOnce) {
    auto server = StartServer();
    auto me = SignInGuest(*server, "device-a");
    auto sent = server->Post("analytics/app_events",
                             Batch({Event(1), Event(2, "SPIN_COLLECTED", {{"SPIN_COST", "AD"}})}, 3), me["token"]);
    ASSERT_EQ(sent["code"], 0) << sent.dump();
    // The answer was lost; the device sends the same events with one more.
    ASSERT_EQ(server->Post("analytics/app_events",
                           Batch({Event(1), Event(2, "SPIN_COLLECTED", {{"SPIN_COST", "AD"}}), Event(3)}),
                           me["token"])["code"],
              0);
    // Five events were sent, 2 and then 3, but seq 1 and 2 came twice, so 3 rows remain.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM events"), 3);
    // The first batch reported 3 dropped and the second 0.
    EXPECT_EQ(Count("SELECT SUM(count) FROM events_lost"), 3);
    auto store = OpenStore();
    auto row = store->ReadOne("SELECT uid, name, params FROM events WHERE seq = 2", {});
    // The batch itself carries no uid, so the stored one must come from the token. It is a number
    // in the database and text in the sign-in answer, hence the conversion.
    EXPECT_EQ(std::to_string(row->Int(0)), me["user"]["uid"].get<std::string>());
    EXPECT_EQ(row->Text(1), "SPIN_COLLECTED");
    // Parsed before comparing, so that spacing in the stored text doesn't matter.
    EXPECT_EQ(json::parse(row->Text(2)), (json{{"SPIN_COST", "AD"}}));
}

struct BadBatch {
    const char* why;
    json batch;
    int code;
};

TEST_P(EventsTest, ABadBatchIsRefusedWholeWithItsCode) {
    auto server = StartServer();
    auto me = SignInGuest(*server, "device-a");
    json tooMany = json::array();
    // Seq 0 to 100 makes 101 events, one more than a batch may hold; each of them would be fine
    // alone.
    for (int i = 0; i < 101; ++i) tooMany.push_back(Event(i));
    // Several cases put a good event before the bad one. A server that stored events as it went
    // through the batch would leave that first event behind, and the count at the end would show
    // it.
    const std::array<BadBatch, 6> cases{{
        {"unknown event", Batch({Event(1), Event(2, "COINS_STOLEN")}), 14},
        {"key the event does not carry", Batch({Event(1), Event(2, "BINGO_STARTED", {{"PRICE_IN_DOLLAR", 1.5}})}), 14},
        {"player key of another event", Batch({Event(1, "FACEBOOK_LOGIN", {{"PLAYER_COIN", 5}})}), 14},
        {"more than 100 events", Batch(tooMany), 10},
        {"an event without its time", Batch({Event(1), json{{"seq", 2}, {"name", "BINGO_STARTED"}}}), 1},
        {"a parameter that is an object", Batch({Event(1, "BINGO_STARTED", {{"BINGO_CARD_TYPE", json::object()}})}), 1},
    }};
    for (const auto& c : cases) {
        auto answer = server->Post("analytics/app_events", c.batch, me["token"]);
        EXPECT_EQ(answer["code"], c.code) << c.why << ": " << answer.dump();
    }
    EXPECT_EQ(server->Post("analytics/app_events", Batch({Event(1)}))["code"], 2) << "without the token";
    // Counted once after all the cases, so a row left by any of them is caught.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM events"), 0) << "nothing of a refused batch is kept";
}

TEST_P(EventsTest, BatchesPastThePlayersRateAreRefused) {
    auto env = testing_server::DefaultServerEnv();
    env["BINGO_EVENT_BATCHES_PER_MINUTE"] = "3";
    auto server = StartServer(env);
    auto me = SignInGuest(*server, "device-a");
    auto other = SignInGuest(*server, "device-b");
    // Seq 0, 1 and 2 use up the limit of 3. The next batch holds an event not seen before, so its
    // code 4 comes from the rate and not from a repeat.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(server->Post("analytics/app_events", Batch({Event(i)}), me["token"])["code"], 0);
    EXPECT_EQ(server->Post("analytics/app_events", Batch({Event(9)}), me["token"])["code"], 4);
    EXPECT_EQ(server->Post("analytics/app_events", Batch({}), other["token"])["code"], 0) << "per player";
}

// The device's queue through the game's transport: the server stops while events wait, and a
// new server process on the same database takes them once, however often they were tried.
TEST_P(EventsTest, EventsQueuedWhileTheServerIsDownArriveOnceWhenItIsBack) {
    auto server = StartServer();
    auto me = SignInGuest(*server, "device-a");
    NetworkManager net(NetSettings{}, DeviceFacts{"device-a", "1.0"},
                       [&] { return me["user"]["uid"].get<std::string>(); });
    // net is a local object, so the global pointer must be cleared before the test returns; the
    // last line does that.
    NetworkManager::SetInstance(&net);
    net.SetServerUrl("http://127.0.0.1:" + std::to_string(server->Port()));
    net.SetToken(me["token"]);
    int lost = 0;
    net.ConnectionLost.Subscribe(this, "count", [&](NetworkManager&, const ConnectionLostArgs&) { ++lost; });
    // Stopped after the sign-in, because the token has to be issued while a server is up.
    server->Stop();

    // The clock is fixed at 2024-03-06 10:00 UTC. With a batch size of 2 the five events need at
    // least three batches, and the pauses of 5 to 20 ms leave time for repeated attempts within
    // the short wait below.
    platform::QueuedAppEventLog log(_dir.Path() / "queue", AppEventUpload::Sender(),
                                    [] { return std::int64_t{1'709'719'200}; },
                                    {.batchSize = 2,
                                     .firstPause = std::chrono::milliseconds(5),
                                     .lastPause = std::chrono::milliseconds(20)});
    for (int i = 0; i < 5; ++i) log.LogAppEvent({"BINGO_STARTED", 1, {{"BINGO_CARD_TYPE", 1}}});
    // Drives the transport and the queue by hand, in turn, until the span is over or done() says
    // so.
    auto pollFor = [&](std::chrono::milliseconds span, auto done) {
        for (auto end = std::chrono::steady_clock::now() + span; std::chrono::steady_clock::now() < end && !done();) {
            net.Poll();
            log.Poll(std::chrono::steady_clock::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    // The condition is never true, so this waits out the full 300 ms.
    pollFor(std::chrono::milliseconds(300), [] { return false; });
    EXPECT_EQ(log.Queued(), 5u) << "kept while the server is away";

    // The token is not renewed: the new process has to accept the one its predecessor issued, or
    // the queue would never empty.
    server = StartServer();
    // The new process may listen on another port.
    net.SetServerUrl("http://127.0.0.1:" + std::to_string(server->Port()));
    // Ends as soon as the queue is empty; the 20 seconds are just the upper bound for a slow
    // machine.
    pollFor(std::chrono::seconds(20), [&] { return log.Queued() == 0; });
    EXPECT_EQ(log.Queued(), 0u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM events"), 5);
    // Together with the row count this shows five different events, none missing and none stored
    // twice.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT seq) FROM events"), 5);
    EXPECT_EQ(lost, 0) << "a server away is never the player's connection-lost popup";
    NetworkManager::SetInstance(nullptr);
}

// A day's events, the players registered that day, and the figures the report must print.
TEST_P(EventsTest, TheReportPrintsEachDaysFigures) {
    StartServer()->Stop();  // migrates the database
    auto store = OpenStore();
    constexpr std::int64_t kDay = 86400;
    // Read once and also handed to the report, so that midnight passing during the test can't
    // shift the days.
    const auto now = std::chrono::system_clock::now();
    const std::int64_t today = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() / kDay;
    // 01:00 UTC yesterday and 02:00 UTC two days ago. The offsets added below are at most 80
    // seconds, so each event stays within its day.
    const std::int64_t yesterday = (today - 1) * kDay + 3600, twoAgo = (today - 2) * kDay + 7200;
    int seq = 0;
    store->Write([&](server::Tx& tx) {
        // Raises seq for every row, which keeps the events distinct under their one source.
        auto event = [&](std::int64_t uid, const char* name, std::int64_t at, const char* params = "{}") {
            tx.Exec(
                "INSERT INTO events (source, seq, uid, name, value, at, received_at, params) VALUES (?, ?, ?, ?, 1, ?, "
                "?, ?)",
                {"s", ++seq, uid, name, at, at, params});
        };
        auto player = [&](std::int64_t uid, std::int64_t reg) {
            tx.Exec("INSERT INTO players (uid, social_type, social_id, last_access_at, reg_at) VALUES (?, 1, ?, ?, ?)",
                    {uid, std::to_string(uid), reg, reg});
        };
        // Registered 30 days before the earlier day, so this player counts as active but never as
        // new. The other two registered yesterday and make up its 2 new players.
        player(7001, twoAgo - 30 * kDay);
        player(7002, yesterday);
        player(7003, yesterday + 60);
        // Yesterday: three players, two matches of 1 and 4 cards, two purchases, a video, two
        // spins, one puzzle completed.
        event(7001, "BINGO_STARTED", yesterday, R"({"BINGO_CARD_TYPE":1})");
        event(7002, "BINGO_STARTED", yesterday + 10, R"({"BINGO_CARD_TYPE":4})");
        event(7002, "COINS_PURCHASE", yesterday + 20, R"({"PRICE_IN_DOLLAR":4.99})");
        event(7003, "COINS_PURCHASE", yesterday + 30, R"({"PRICE_IN_DOLLAR":0.99})");
        event(7003, "REWARD_AD_WATCHING_COMPLETED", yesterday + 40);
        event(7001, "SPIN_COLLECTED", yesterday + 50);
        event(7001, "SPIN_COLLECTED", yesterday + 60);
        event(7001, "JIGSAW_PUZZLE_COMPLETED", yesterday + 70);
        // Must change no figure: the player is already active that day and the report has no
        // column for this event.
        event(7001, "LEVEL_UP", yesterday + 80);
        // Two days ago: one player, one match of 3 cards.
        event(7001, "BINGO_STARTED", twoAgo, R"({"BINGO_CARD_TYPE":3})");
        // Four days ago: outside a three-day report.
        event(7001, "BINGO_STARTED", (today - 4) * kDay);
        tx.Commit();
    });
    const std::string report = server::DailyReport(*store, 3, now);
    // Gives the report's line for a day counted from 1970, or an empty string if its date isn't
    // printed. The date is padded with zeros, as in 2024-03-06, to match the report's text.
    auto line = [&](std::int64_t day) {
        const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
        auto at = report.find(date);
        return at == std::string::npos ? std::string() : report.substr(at, report.find('\n', at) - at);
    };
    auto words = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    };
    using V = std::vector<std::string>;
    // day, active, new, matches, cards/match, purchases, revenue, videos, spins, puzzles
    EXPECT_EQ(words(line(today - 2)),
              (V{line(today - 2).substr(0, 10), "1", "0", "1", "3.00", "0", "0.00", "0", "0", "0"}));
    // Cards per match is (1 + 4) / 2 = 2.50 and revenue is 4.99 + 0.99 = 5.98.
    EXPECT_EQ(words(line(today - 1)),
              (V{line(today - 1).substr(0, 10), "3", "2", "2", "2.50", "2", "5.98", "1", "2", "1"}));
    // A day without events still gets its line, and its average is 0.00 although there are no
    // matches to divide by.
    EXPECT_EQ(words(line(today)), (V{line(today).substr(0, 10), "0", "0", "0", "0.00", "0", "0.00", "0", "0", "0"}));
    // Three days means today and the two before it.
    EXPECT_EQ(line(today - 4), "") << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 4) << "a heading and three days:\n" << report;
}

TEST_P(EventsTest, TheReportCommandReadsTheServersDatabase) {
    StartServer()->Stop();
    // Error output is thrown away so that only the report reaches the pipe. The quotes keep the
    // shell from splitting the database setting.
    const std::string command = std::string(BINGO_SERVER_BIN) + " report --days 2 --db '" + _db + "' 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    // A line longer than the buffer arrives in pieces and is joined again. Reading to the end
    // before pclose lets the command finish writing.
    for (char buf[256]; std::fgets(buf, sizeof buf, out);) text += buf;
    // pclose returns a wait status, not the exit code itself.
    EXPECT_EQ(WEXITSTATUS(pclose(out)), 0);
    EXPECT_EQ(text.rfind("day (UTC)", 0), 0u) << text;
    // The heading and two days, printed even though the database has no events.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
}

INSTANTIATE_TEST_SUITE_P(Backends, EventsTest, testing::ValuesIn(testing_server::Backends()),
                         testing_server::BackendName);

}  // namespace
