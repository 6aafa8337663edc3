#pragma once
// SQLite back end: WAL, a pool of reading connections so each http worker thread reads on its
// own, and one writing connection taken in turn. SQLite allows one writer anyway; queueing on a
// mutex hands the lock over at once (its busy handler sleeps for milliseconds), and the one
// writer keeps its page cache, which a write through another connection would invalidate.
//
// Group commit: each write transaction is a savepoint inside a batch transaction. When it ends
// and other writers are waiting, the batch stays open for them and the last one commits it;
// Commit() returns only once its batch is on disk, so an answer never reports a write that a
// crash could still undo. A batch that fails to commit fails all its transactions (TxConflict:
// each may be run again).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "server/db/Store.h"

namespace server {

class SqliteConnection;

class SqliteStore final : public Store {
public:
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;

    Tx Begin() override;
    Tx BeginRead() override;
    std::vector<Row> Read(std::string_view sql, const Params& params) override;
    void LockForMigration(Tx&) override {}  // BEGIN IMMEDIATE already excludes other writers
    std::string Engine() const override { return "sqlite"; }

    // Connections go back where they came from when their transaction ends.
    void Release(std::unique_ptr<SqliteConnection> connection);
    // Ends a write transaction's part of the batch: hands the batch on or commits it, then,
    // for a released (committed) savepoint, waits until the batch is done.
    void FinishWrite(std::unique_lock<std::mutex> writer, bool released);
    void CommitBatch(std::unique_lock<std::mutex> writer, std::uint64_t batch);

private:
    std::unique_ptr<SqliteConnection> Acquire();
    void BatchDone(std::uint64_t batch, bool committed);

    std::string _path;
    std::mutex _mutex;  // guards _idle
    std::vector<std::unique_ptr<SqliteConnection>> _idle;

    std::mutex _writer;  // held by the one write transaction of this process; guards the next four
    std::unique_ptr<SqliteConnection> _writeConnection;
    bool _batchOpen = false;
    std::uint64_t _batch = 0;
    int _batchSize = 0;
    std::atomic<int> _waitingWriters{0};

    std::mutex _doneMutex;  // guards the next two
    std::uint64_t _doneBatch = 0;
    std::set<std::uint64_t> _failedBatches;
    std::condition_variable _batchDone;
};

}  // namespace server
