// The Store and the ledger on both engines, in process: what every command relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

#include "server/api/RankIndex.h"
#include "server/db/Ids.h"
#include "server/db/Ledger.h"
#include "server/db/Migrations.h"
#include "server/db/Store.h"
#include "server/db/postgres/PostgresStore.h"
#include "tests/server/harness/ServerTest.h"

using namespace server;
using testing_server::ServerTest;

namespace {

class StoreTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        _store = OpenStore();
        Migrate(*_store, EmbeddedMigrations());
        _store->Write([](Tx& tx) {
            tx.Exec("INSERT INTO players (uid, social_type, social_id, last_access_at, reg_at) VALUES (?, ?, ?, ?, ?)",
                    {7, 1, "device-7", 0, 0});
            tx.Commit();
        });
    }

    std::int64_t Scalar(const std::string& sql, const Params& params = {}) {
        Tx tx = _store->BeginRead();
        auto row = tx.QueryOne(sql, params);
        return row ? row->Int(0) : -1;
    }

    std::unique_ptr<Store> _store;
};

TEST_P(StoreTest, MigrationsRunOnce) {
    EXPECT_EQ(Migrate(*_store, EmbeddedMigrations()), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM schema_migrations"), static_cast<std::int64_t>(EmbeddedMigrations().size()));
}

TEST_P(StoreTest, UncommittedOrFailedWorkRollsBack) {
    EXPECT_EQ(_store->Write([](Tx& tx) {
        tx.Exec("UPDATE players SET nickname = ? WHERE uid = ?", {"changed", 7});
        return 5;  // a refusal: returns without committing
    }),
              5);
    EXPECT_THROW(_store->Write([](Tx& tx) {
        tx.Exec("UPDATE players SET nickname = ? WHERE uid = ?", {"changed", 7});
        throw std::runtime_error("refused half-way");
    }),
                 std::runtime_error);
    EXPECT_THROW(_store->Write([](Tx& tx) {
        tx.Exec("UPDATE players SET nickname = ? WHERE uid = ?", {"changed", 7});
        tx.Exec("INSERT INTO players (uid, social_type, social_id, last_access_at, reg_at) VALUES (7, 1, 'x', 0, 0)");
        tx.Commit();
    }),
                 StoreError);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM players WHERE nickname = 'changed'"), 0);
    // The store still writes afterwards.
    _store->Write([](Tx& tx) {
        tx.Exec("UPDATE players SET nickname = ? WHERE uid = ?", {"changed", 7});
        tx.Commit();
    });
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM players WHERE nickname = 'changed'"), 1);
}

TEST_P(StoreTest, ValuesRoundTrip) {
    _store->Write([](Tx& tx) {
        tx.Exec("UPDATE players SET nickname = ?, pay_price = ?, first_pay_at = ? WHERE uid = ?",
                {"it's ? \"quoted\"", 2.5, nullptr, 7});
        auto row = tx.QueryOne("SELECT nickname, pay_price, first_pay_at, uid FROM players WHERE uid = ?", {7});
        EXPECT_EQ(row->Text(0), "it's ? \"quoted\"");
        EXPECT_DOUBLE_EQ(row->Real(1), 2.5);
        EXPECT_TRUE(row->IsNull(2));
        EXPECT_EQ(row->Int(3), 7);
        // A `?` inside quoted text is text, not a parameter.
        EXPECT_EQ(tx.QueryOne("SELECT COUNT(*) FROM players WHERE nickname <> 'a?b' AND uid = ?", {7})->Int(0), 1);
    });
}

TEST_P(StoreTest, LedgerChangesBalanceAndWritesRow) {
    _store->Write([](Tx& tx) {
        EXPECT_EQ(Ledger::Change(tx, 7, Asset::Coin, 500, "test"), 500);
        EXPECT_EQ(Ledger::Change(tx, 7, Asset::Coin, -200, "test"), 300);
        EXPECT_EQ(Ledger::Change(tx, 7, Asset::Item, 3, "test", 4), 3);
        EXPECT_EQ(Ledger::Change(tx, 7, Asset::Ball, 2, "test"), 2);
        tx.Commit();
    });
    EXPECT_EQ(Scalar("SELECT coin FROM players WHERE uid = 7"), 300);
    EXPECT_EQ(Scalar("SELECT SUM(delta) FROM ledger WHERE uid = 7 AND asset = 'coin'"), 300);
    EXPECT_EQ(Scalar("SELECT count FROM player_items WHERE uid = 7 AND item_idx = 4"), 3);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ledger WHERE uid = 7"), 4);
}

struct RefusedChange {
    const char* name;
    std::int64_t uid;
    Asset asset;
    std::int64_t delta;
};

TEST_P(StoreTest, LedgerRefusesWhatWouldLeaveTheRange) {
    const RefusedChange cases[] = {
        {"coins below zero", 7, Asset::Coin, -1},          {"balls below zero", 7, Asset::Ball, -1},
        {"items below zero", 7, Asset::Item, -1},          {"coins above the wire range", 7, Asset::Coin, 2147483648LL},
        {"an absurd delta", 7, Asset::Coin, -(1LL << 62)}, {"an unknown player", 8, Asset::Coin, 10},
        {"an unknown player's items", 8, Asset::Item, 10},
    };
    for (const auto& c : cases) {
        _store->Write([&](Tx& tx) {
            EXPECT_EQ(Ledger::Change(tx, c.uid, c.asset, c.delta, "test", 1), std::nullopt) << c.name;
            tx.Commit();
        });
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ledger"), 0);
    EXPECT_EQ(Scalar("SELECT coin FROM players WHERE uid = 7"), 0);
}

// Units of work that run side by side land in shared batches; a unit that refuses, throws or
// fails a statement loses only its own writes.
TEST_P(StoreTest, ConcurrentWritersKeepExactlyWhatTheyCommitted) {
    constexpr int kThreads = 16;
    constexpr int kWrites = 25;
    std::atomic<int> committed{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            for (int n = 0; n < kWrites; ++n) {
                const int fate = (t + n) % 5;  // 0: refused, 1: throws, 2: a failing statement, else commits
                for (;;) {
                    try {
                        _store->Write([&](Tx& tx) {
                            ASSERT_TRUE(Ledger::Change(tx, 7, Asset::Coin, 1, "test"));
                            if (fate == 0) return;
                            if (fate == 1) throw std::runtime_error("refused half-way");
                            if (fate == 2)
                                tx.Exec(
                                    "INSERT INTO players (uid, social_type, social_id, last_access_at, "
                                    "reg_at) VALUES (7, 1, 'again', 0, 0)");
                            tx.Commit();
                        });
                        if (fate > 0) ++committed;
                        break;
                    } catch (const TxConflict&) {
                        // run it again, as the http layer does
                    } catch (const std::exception&) {
                        ++failed;
                        break;
                    }
                }
            }
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(committed, kThreads * kWrites * 2 / 5);
    EXPECT_EQ(failed, kThreads * kWrites * 2 / 5);
    EXPECT_EQ(Scalar("SELECT coin FROM players WHERE uid = 7"), committed.load());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ledger WHERE uid = 7"), committed.load());
}

// Two stores on one database stand for two server processes: ids of concurrent committed
// transactions never repeat, and on PostgreSQL taking them never makes the transactions collide.
TEST_P(StoreTest, NewIdsAreUniqueAcrossStoresAndConcurrentWriters) {
    auto other = OpenStore();
    constexpr int kThreads = 8;
    constexpr int kIds = 40;
    std::vector<std::vector<std::int64_t>> taken(kThreads);
    std::atomic<int> conflicts{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            Store& store = t % 2 == 0 ? *_store : *other;
            for (int n = 0; n < kIds; ++n) {
                try {
                    store.Write([&](Tx& tx) {
                        const std::int64_t id = NextId(tx, "message");
                        if (n % 4 == 0) return;  // rolled back: its id may come again, or never
                        tx.Commit();
                        taken[t].push_back(id);
                    });
                } catch (const TxConflict&) {
                    ++conflicts;
                }
            }
        });
    for (auto& w : writers) w.join();
    std::set<std::int64_t> all;
    for (const auto& ids : taken) {
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        all.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kIds * 3 / 4 - conflicts.load()));
    if (GetParam() == "postgresql") {
        EXPECT_EQ(conflicts, 0);
    }
}

// A held ranking takes in the changed scores (and the removed players) when it looks again: at
// its refresh, or with no refresh time at every call.
TEST_P(StoreTest, RankingTakesChangesInAtItsRefresh) {
    RankIndex held(*_store, std::chrono::hours(1));
    RankIndex fresh(*_store, std::chrono::seconds(0));
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    _store->Write([&](Tx& tx) {
        tx.Exec("UPDATE players SET score = 50, rank_at = ? WHERE uid = 7", {now});
        tx.Commit();
    });
    EXPECT_EQ(held.Current(*_store)->StandingOf(8, 10).place, 1);
    EXPECT_EQ(fresh.Current(*_store)->StandingOf(8, 10).place, 2);
    EXPECT_EQ(fresh.Current(*_store)->StandingOf(8, 10).ranked, 2);
    // A server started later reads the score with the whole ranking.
    EXPECT_EQ(RankIndex(*_store, std::chrono::hours(1)).Current(*_store)->StandingOf(8, 10).place, 2);

    _store->Write([&](Tx& tx) {
        tx.Exec("INSERT INTO rank_removals (uid, at_ms) VALUES (7, ?)", {now});
        tx.Commit();
    });
    EXPECT_EQ(fresh.Current(*_store)->StandingOf(8, 10).place, 1);
    EXPECT_EQ(fresh.Current(*_store)->StandingOf(8, 10).ranked, 1);
}

// The writer of a SQLite store would wait for itself.
TEST_P(StoreTest, WriteInsideWriteIsRefusedOnSqlite) {
    if (GetParam() != "sqlite") GTEST_SKIP() << "separate transactions on PostgreSQL";
    EXPECT_THROW(_store->Write([&](Tx&) { _store->Write([](Tx&) {}); }), StoreError);
}

// Under a steady load some reader always holds a place in the write-ahead log; the log must
// still start over rather than grow with every write.
TEST_P(StoreTest, WriteAheadLogStaysBoundedWhileReadersNeverStop) {
    if (GetParam() != "sqlite") GTEST_SKIP() << "a SQLite file's log";
    constexpr int kRows = 64;
    constexpr int kUpdates = 20'000;
    const std::string blob(16'000, 'x');
    _store->Write([&](Tx& tx) {
        tx.Exec("CREATE TABLE scratch (id INTEGER PRIMARY KEY, body TEXT NOT NULL)");
        for (int id = 0; id < kRows; ++id) tx.Exec("INSERT INTO scratch (id, body) VALUES (?, ?)", {id, blob});
        tx.Commit();
    });
    std::atomic<bool> writing{true};
    std::vector<std::thread> readers;
    for (int r = 0; r < 6; ++r)
        readers.emplace_back([&, r] {
            while (writing) {
                Tx tx = _store->BeginRead();
                tx.QueryOne("SELECT LENGTH(body) FROM scratch WHERE id = ?", {r});
                std::this_thread::sleep_for(std::chrono::microseconds(500 + 100 * r));  // a slow answer
            }
        });
    constexpr int kPerWrite = 8;
    for (int n = 0; n < kUpdates; n += kPerWrite)
        _store->Write([&](Tx& tx) {
            for (int k = n; k < n + kPerWrite; ++k)
                tx.Exec("UPDATE scratch SET body = ? WHERE id = ?", {blob + std::to_string(k), k % kRows});
            tx.Commit();
        });
    writing = false;
    for (auto& r : readers) r.join();
    const auto log = std::filesystem::path(_db.substr(std::string("sqlite:").size()) + "-wal");
    // It starts over after about 32 MB, and the writer waits for it past about 37 MB.
    EXPECT_LT(std::filesystem::file_size(log), 40u << 20);
}

// SQLite ends the whole transaction after some failed statements (a full disk, an I/O error):
// the writer's batch is then gone, with the units before the failing one. Every unit queued
// with it still gets an answer, and what is reported committed is exactly what is there.
TEST_P(StoreTest, EveryQueuedWriteIsAnsweredWhenTheBatchRollsBack) {
    if (GetParam() != "sqlite") GTEST_SKIP() << "the SQLite writer's batches";
    _store->Write([](Tx& tx) {
        tx.Exec("CREATE TABLE scratch (id INTEGER PRIMARY KEY)");
        tx.Commit();
    });
    constexpr int kThreads = 16, kEach = 40;
    auto answered = std::make_shared<std::atomic<int>>(0);
    auto committed = std::make_shared<std::atomic<int>>(0);
    Store* store = _store.get();
    for (int t = 0; t < kThreads; ++t)
        std::thread([=] {
            for (int i = 0; i < kEach; ++i) {
                try {
                    store->Write([&](Tx& tx) {
                        if (i % 5 == t % 5) {
                            tx.Exec("ROLLBACK");  // as SQLite does after such a failure
                            return;
                        }
                        tx.Exec("INSERT INTO scratch (id) VALUES (?)", {t * kEach + i});
                        tx.Commit();
                    });
                    ++*committed;
                } catch (const std::exception&) {
                }
                ++*answered;
            }
        }).detach();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (*answered < kThreads * kEach && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (*answered < kThreads * kEach) {
        (void)_store.release();  // its writers wait for ever; the store must outlive them
        FAIL() << kThreads * kEach - *answered << " writes were never answered";
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM scratch"), *committed);
    EXPECT_GT(*committed, 0);
}

// A request waiting for the only pooled connection gets its slot when the connection breaks.
TEST_P(StoreTest, WaiterGetsTheSlotOfABrokenConnection) {
    if (GetParam() != "postgresql") GTEST_SKIP() << "the pool is PostgreSQL's";
    auto store = Store::Open(_db, 1);
    std::optional<Tx> holder(store->BeginRead());
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        Tx tx = store->BeginRead();
        EXPECT_EQ(tx.QueryOne("SELECT uid FROM players WHERE uid = ?", {7})->Int(0), 7);
        done = true;
    });
    auto& pool = dynamic_cast<PostgresStore&>(*store);
    for (int i = 0; i < 10'000 && pool.Waiting() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(pool.Waiting(), 1u) << "the second reader never queued for the connection";
    EXPECT_FALSE(done);
    EXPECT_THROW(holder->Query("SELECT pg_terminate_backend(pg_backend_pid())"), StoreError);
    holder.reset();
    waiter.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(store->ReadOne("SELECT COUNT(*) FROM players WHERE uid = ?", {7})->Int(0), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, testing::ValuesIn(testing_server::Backends()),
                         testing_server::BackendName);

TEST(PostgresPlaceholders, NumberedOutsideQuotes) {
    EXPECT_EQ(PostgresStore::Translate("SELECT ? , '?', \"a?\", ?"), "SELECT $1 , '?', \"a?\", $2");
}

}  // namespace
