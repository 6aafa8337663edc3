// A crash in the middle of a load, and what the log may hold.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "protocol/PurchaseReceipt.h"
#include "server/seed/SeedTables.h"
#include "tests/server/harness/ServerTest.h"

using nlohmann::json;
using protocol::PurchaseReceipt;
using testing_server::kTestReceiptKey;
using testing_server::ServerProcess;
using testing_server::ServerTest;
using testing_server::SignInGuest;

namespace {

// Builds the body of a payment. The receipt comes in already signed, and callers sign it for the
// same product id that they pass here.
json Payment(const std::string& productId, const std::string& receipt) {
    return {{"product_id", productId},
            {"type", 1},
            {"receipt", receipt},
            {"currency_price", "0.99"},
            {"currency_code", "USD"}};
}

class RobustnessTest : public ServerTest {};

// Eight threads buy until the server is killed under them, then the database is checked in two
// ways: the totals must agree with the rows they are made from, and each payment answered with
// code 0 must still be there.
TEST_P(RobustnessTest, AfterAKillBalancesEqualTheLedgerAndNothingAnsweredIsLost) {
    auto server = StartServer();
    const std::string product = server::seed::Table("shop_coin")->at(0)["product_id"];
    std::vector<json> players;
    for (int i = 0; i < 4; ++i) players.push_back(SignInGuest(*server, "device-" + std::to_string(i)));

    std::mutex mutex;
    // Written by all the load threads, so inserts hold the mutex. It is read without it only after
    // the threads are joined.
    std::set<std::string> acknowledged;  // receipts the server answered as credited
    std::atomic<bool> stop{false};
    std::atomic<int> credited{0};
    std::vector<std::thread> load;
    // The thread number is captured by value because the loop goes on changing it; the rest is
    // captured by reference and outlives the threads, which are joined below. With four players,
    // threads 0 and 4 buy for the same one, so two payments can meet on one balance.
    for (int t = 0; t < 8; ++t)
        load.emplace_back([&, t] {
            for (int n = 0; !stop; ++n) {
                const auto& me = players[t % players.size()];
                // Thread and counter make each id new, as in crash-3-0, so no payment here is a
                // replay of another.
                std::string id = "crash-" + std::to_string(t) + "-" + std::to_string(n);
                auto answer =
                    server->Post("shop/set_user_payment",
                                 Payment(product, PurchaseReceipt{id, product}.Sign(kTestReceiptKey)), me["token"]);
                if (!answer.is_object()) return;  // the server is gone
                if (answer.value("code", -1) == 0) {
                    // Noted only once the answer has arrived. A payment stored just before the
                    // kill may have lost its answer, so the purchases may hold more than this set.
                    std::lock_guard lock(mutex);
                    acknowledged.insert(id);
                    ++credited;
                }
            }
        });
    while (credited < 60) std::this_thread::yield();
    // The kill comes before stop is set, so it hits a server with payments under way. The other
    // order would let the threads finish first.
    server->Kill();
    stop = true;
    for (auto& t : load) t.join();

    auto restarted = StartServer(testing_server::DefaultServerEnv(), "restarted");
    auto store = OpenStore();
    auto tx = store->BeginRead();
    // Columns 1 and 2 are the stored balances and 3 and 4 the ledger sums for them; 5 is the
    // stored number of payments and 6 the purchase rows counted. SUM over no rows is NULL, which
    // COALESCE turns into 0 for a player without entries.
    for (const auto& row : tx.Query(
             "SELECT p.uid, p.coin, p.ball, (SELECT COALESCE(SUM(delta), 0) FROM ledger l WHERE l.uid = p.uid "
             "AND l.asset = 'coin'), (SELECT COALESCE(SUM(delta), 0) FROM ledger l WHERE l.uid = p.uid AND "
             "l.asset = 'ball'), p.pay_count, (SELECT COUNT(*) FROM purchases u WHERE u.uid = p.uid) FROM players p")) {
        EXPECT_EQ(row.Int(1), row.Int(3)) << "coins of " << row.Int(0);
        EXPECT_EQ(row.Int(2), row.Int(4)) << "balls of " << row.Int(0);
        EXPECT_EQ(row.Int(5), row.Int(6)) << "purchases of " << row.Int(0);
    }
    // The same rule for items: counts the rows whose stored count differs from the ledger's sum
    // for that player and item, and wants none.
    EXPECT_EQ(tx.QueryOne("SELECT COUNT(*) FROM player_items i WHERE i.count <> (SELECT COALESCE(SUM(delta), 0) "
                          "FROM ledger l WHERE l.uid = i.uid AND l.asset = 'item' AND l.item_idx = i.item_idx)")
                  ->Int(0),
              0);
    for (const auto& id : acknowledged)
        EXPECT_TRUE(tx.QueryOne("SELECT 1 FROM purchases WHERE receipt_id = ?", {id})) << id << " was lost";
    // And it serves again, with the tokens it gave out before.
    EXPECT_EQ(restarted->Post("user/info", {{"uid", players[0]["user"]["uid"]}}, players[0]["token"])["code"], 0);
}

// The database drops every connection of the server (a restart, a failover): the next
// requests find their pooled connections broken and are answered anyway, on fresh ones.
TEST_P(RobustnessTest, RequestsOutliveTheDatabaseDroppingItsConnections) {
    if (GetParam() != "postgresql") GTEST_SKIP() << "a database server's connections";
    auto server = StartServer();
    auto me = SignInGuest(*server, "device-a");
    auto store = OpenStore();
    for (int round = 0; round < 3; ++round) {
        std::vector<std::thread> warm;  // every pooled connection in use once, then idle
        for (int i = 0; i < 16; ++i)
            warm.emplace_back([&] { server->Post("user/info", {{"uid", me["user"]["uid"]}}, me["token"]); });
        for (auto& t : warm) t.join();
        // Ends the other sessions on this database. Leaving out pg_backend_pid() keeps the session
        // that runs this query, which would otherwise cut itself off.
        store->Read(
            "SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
            "WHERE datname = current_database() AND pid <> pg_backend_pid()",
            {});
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(server->Post("user/info", {{"uid", me["user"]["uid"]}}, me["token"])["code"], 0)
                << "round " << round << ", request " << i;
            // Beside the request for a known player, a sign-in from a device id not used before:
            // in round 2, request 3 sends new-203.
            auto signIn = server->Post("user/login",
                                       {{"device_id", "new-" + std::to_string(round * 100 + i)}, {"social_type", 1}});
            EXPECT_EQ(signIn["code"], 0) << "round " << round << ", sign-in " << i;
        }
    }
}

// Sends secrets through accepted, repeated, refused and malformed requests, then searches the
// server's output for them.
TEST_P(RobustnessTest, TheLogHoldsNoTokenPasswordOrReceipt) {
    auto server = StartServer();
    const std::string product = server::seed::Table("shop_coin")->at(0)["product_id"];
    auto me = SignInGuest(*server, "device-a");
    auto social = server->Post("user/login", {{"device_id", "device-b"},
                                              {"social_type", 2},
                                              {"social_id", "fb-9"},
                                              {"social_name", "Nina"},
                                              {"social_proof", "ninas-social-proof"}});
    const std::string receipt = PurchaseReceipt{"order-log", product}.Sign(kTestReceiptKey);
    ASSERT_EQ(server->Post("shop/set_user_payment", Payment(product, receipt), me["token"])["code"], 0);
    // The answer is not checked here or in the requests below, as only what they leave in the log
    // matters.
    server->Post("shop/set_user_payment", Payment(product, receipt), me["token"]);  // a replay
    server->Post("admin/reset_user", {{"password", "guess-pw"}}, social["data"]["token"]);
    server->Post("admin/reset_user", {{"password", testing_server::kTestAdminPassword}}, social["data"]["token"]);
    // The JSON is broken after the receipt, so a parse error that quoted its input would put the
    // receipt in the log.
    server->PostRaw("user/login", "{\"device_id\": \"" + receipt + "\", broken", "");
    // The server is stopped before its logs are read, so nothing is still being written.
    EXPECT_EQ(server->Stop(), 0);

    const std::string log = server->Log() + server->AccessLog();
    // An empty access log would pass the search below without proving anything, so a known command
    // must be found in it first.
    ASSERT_NE(server->AccessLog().find("user/login"), std::string::npos) << "the access log is missing";
    // The receipt is looked for whole and as the parts on either side of its first dot, since a
    // log could hold just one of them.
    const std::string secrets[] = {me["token"],
                                   social["data"]["token"],
                                   receipt,
                                   receipt.substr(0, receipt.find('.')),
                                   receipt.substr(receipt.find('.') + 1),
                                   testing_server::kTestAdminPassword,
                                   "guess-pw",
                                   kTestReceiptKey,
                                   "ninas-social-proof",
                                   "test token pepper"};
    for (const auto& secret : secrets) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// The threads wait on one flag and are let go together, so the 64 requests arrive at almost the
// same time.
TEST_P(RobustnessTest, ABurstOfConnectionsIsAllAnswered) {
    auto server = StartServer();
    constexpr int kConnections = 64;
    std::atomic<bool> go{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kConnections; ++i)
        clients.emplace_back([&] {
            while (!go) std::this_thread::yield();
            // This command answers with a bare array, not with an object holding a code, so the
            // type of the answer is what tells success.
            if (server->Post("spec/get_spec_data_version").is_array()) ++answered;
        });
    go = true;
    for (auto& t : clients) t.join();
    EXPECT_EQ(answered, kConnections);
}

INSTANTIATE_TEST_SUITE_P(Backends, RobustnessTest, testing::ValuesIn(testing_server::Backends()),
                         testing_server::BackendName);

}  // namespace
