#include "server/db/sqlite/SqliteStore.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <thread>
#include <unordered_map>

namespace server {
namespace {

[[noreturn]] void Fail(sqlite3* db, int rc, std::string_view what) {
    std::string message = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw TxConflict(message);
    throw StoreError(message);
}

Value Cell(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt, column)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt, column));
        case SQLITE_NULL: return Value();
        default: {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return Value(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
        }
    }
}

}  // namespace

class SqliteConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
            sqlite3_close(_db);
            throw StoreError("cannot open " + path + ": " + message);
        }
        sqlite3_busy_handler(_db, &SqliteConnection::WaitBriefly, nullptr);
        Run("PRAGMA journal_mode=WAL");
        Run("PRAGMA synchronous=NORMAL");
        Run("PRAGMA foreign_keys=ON");
        // No memory mapping: a reader drops its whole mapping whenever another connection has
        // committed, and each unmap and map stalls every thread of the process.
    }
    ~SqliteConnection() {
        for (auto& [sql, stmt] : _statements) sqlite3_finalize(stmt);
        sqlite3_close(_db);
    }

    // Runs one or more statements without parameters (migrations, BEGIN, COMMIT).
    void Run(const char* sql) {
        char* error = nullptr;
        int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errstr(rc);
            sqlite3_free(error);
            int primary = rc & 0xff;
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw TxConflict(message);
            throw StoreError(message);
        }
    }

    // A prepared statement from the cache, bound to `params`; reset when the caller is done.
    sqlite3_stmt* Prepare(std::string_view sql, const Params& params) {
        auto it = _statements.find(sql);
        if (it == _statements.end()) {
            sqlite3_stmt* stmt = nullptr;
            int rc = sqlite3_prepare_v3(_db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                        nullptr);
            if (rc != SQLITE_OK) Fail(_db, rc, "prepare");
            it = _statements.emplace(std::string(sql), stmt).first;
        }
        sqlite3_stmt* stmt = it->second;
        if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(params.size()))
            throw StoreError("parameter count mismatch in: " + it->first);
        for (std::size_t i = 0; i < params.size(); ++i) {
            int index = static_cast<int>(i) + 1;
            const auto& raw = params[i].Raw();
            int rc = SQLITE_OK;
            if (auto* n = std::get_if<std::int64_t>(&raw))
                rc = sqlite3_bind_int64(stmt, index, *n);
            else if (auto* d = std::get_if<double>(&raw))
                rc = sqlite3_bind_double(stmt, index, *d);
            else if (auto* s = std::get_if<std::string>(&raw))
                rc = sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else
                rc = sqlite3_bind_null(stmt, index);
            if (rc != SQLITE_OK) Fail(_db, rc, "bind");
        }
        return stmt;
    }

    std::vector<Row> Step(sqlite3_stmt* stmt) {
        std::vector<Row> rows;
        int columns = sqlite3_column_count(stmt);
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                sqlite3_reset(stmt);
                Fail(_db, rc, "step");
            }
            std::vector<Value> cells;
            cells.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) cells.push_back(Cell(stmt, c));
            rows.emplace_back(std::move(cells));
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rows;
    }

    // One statement without parameters, prepared once (BEGIN, SAVEPOINT, COMMIT, …).
    void Exec(std::string_view sql) { Step(Prepare(sql, {})); }

    // Calls `hook` after each commit with the number of frames in the log, instead of SQLite's
    // own checkpoint on commit, which would make the committing writer wait for the disk.
    void OnCommit(int (*hook)(void*, sqlite3*, const char*, int), void* context) {
        sqlite3_wal_hook(_db, hook, context);
    }
    // Copies the log into the database: PASSIVE copies what it can without waiting for anyone;
    // RESTART also waits for the readers of the log, so the next write starts it afresh.
    bool Checkpoint(int mode) { return sqlite3_wal_checkpoint_v2(_db, nullptr, mode, nullptr, nullptr) == SQLITE_OK; }

    bool InTransaction() const { return sqlite3_get_autocommit(_db) == 0; }
    std::int64_t Changes() const { return sqlite3_changes64(_db); }

private:
    // SQLite's own busy wait sleeps a millisecond and more between tries; a reader or writer of
    // this process holds a lock for microseconds. Gives up after about five seconds.
    static int WaitBriefly(void*, int tries) {
        constexpr int kTries = 50'000;
        if (tries >= kTries) return 0;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        return 1;
    }

    sqlite3* _db = nullptr;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // Looked up by the statement text as given, without copying it.
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> _statements;
};

namespace {

// Statements shared by read and write transactions.
class SqliteStatements : public TxBackend {
public:
    explicit SqliteStatements(SqliteConnection& connection) : _connection(connection) {}

    std::int64_t Exec(std::string_view sql, const Params& params) override {
        if (params.empty() && sql.find(';') != std::string_view::npos) {
            _connection.Run(std::string(sql).c_str());
            return _connection.Changes();
        }
        _connection.Step(_connection.Prepare(sql, params));
        return _connection.Changes();
    }
    std::vector<Row> Query(std::string_view sql, const Params& params) override {
        return _connection.Step(_connection.Prepare(sql, params));
    }

protected:
    SqliteConnection& _connection;
};

class SqliteReadTx final : public SqliteStatements {
public:
    SqliteReadTx(SqliteStore& store, std::unique_ptr<SqliteConnection> connection)
        : SqliteStatements(*connection), _store(store), _owned(std::move(connection)) {}
    ~SqliteReadTx() override {
        if (_connection.InTransaction()) {
            try {
                _connection.Exec("ROLLBACK");
            } catch (...) {
                return;  // drop a connection that cannot roll back rather than reuse it
            }
        }
        _store.Release(std::move(_owned));
    }
    void Commit() override { _connection.Exec("COMMIT"); }
    void Rollback() override { _connection.Exec("ROLLBACK"); }

private:
    SqliteStore& _store;
    std::unique_ptr<SqliteConnection> _owned;
};

// One unit of work's savepoint inside the writer's batch transaction.
class SqliteWriteTx final : public SqliteStatements {
public:
    using SqliteStatements::SqliteStatements;
    void Commit() override { _connection.Exec("RELEASE work"); }
    void Rollback() override {
        _connection.Exec("ROLLBACK TO work");
        _connection.Exec("RELEASE work");
    }
};

constexpr std::size_t kMaxBatch = 64;
constexpr int kCheckpointFrames = 4000;  // fewer, larger checkpoints under a steady write load
constexpr int kRestartFrames = 2 * kCheckpointFrames;
constexpr int kMostFrames = kRestartFrames + kCheckpointFrames / 4;  // the writer waits to restart past it

}  // namespace

// A unit's outcome, handed from the writer to the unit's thread through a futex of its own: no
// lock is shared between the writer and the units it wakes, and a unit that has not gone to
// sleep yet costs the writer no system call.
struct SqliteStore::Job {
    enum State : std::uint32_t { kRunning, kSleeping, kDone };
    const std::function<void(Tx&)>* work;
    std::exception_ptr error;
    std::atomic<std::uint32_t> state{kRunning};

    void Wait() {
        std::uint32_t seen = kRunning;
        if (!state.compare_exchange_strong(seen, kSleeping, std::memory_order_acquire)) return;  // done already
        while (state.load(std::memory_order_acquire) != kDone)
            syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&state), FUTEX_WAIT_PRIVATE, kSleeping, nullptr,
                    nullptr, 0);
    }
    // The job may be gone as soon as its state reads done: the wake uses only its address, and a
    // futex waiter elsewhere that it reaches by chance looks at its own state and sleeps again.
    void Wake() {
        std::uint32_t* address = reinterpret_cast<std::uint32_t*>(&state);
        if (state.exchange(kDone, std::memory_order_acq_rel) == kSleeping)
            syscall(SYS_futex, address, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }
};
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

SqliteStore::SqliteStore(std::string path) : _path(std::move(path)) {
    // Allocation statistics take a process-wide mutex on every malloc; we never read them.
    static const bool configured = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)configured;
    Release(Acquire());  // fail at start, not at the first request, when the file cannot be opened
    _checkpointAt = kCheckpointFrames;
    _writeConnection = OpenWriteConnection();
    _checkpointConnection = std::make_unique<SqliteConnection>(_path);
    _writer = std::thread([this] {
        pthread_setname_np(pthread_self(), "sqlite-writer");  // for top -H and profilers
        WriterLoop();
    });
    _checkpointer = std::thread([this] {
        pthread_setname_np(pthread_self(), "sqlite-checkpt");
        CheckpointLoop();
    });
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(_queueMutex);
        _stopping = true;
    }
    _queued.notify_one();
    _writer.join();
    {
        std::lock_guard lock(_checkpointMutex);
        _checkpointStopping = true;
    }
    _checkpointWanted.notify_one();
    _checkpointer.join();
}

std::unique_ptr<SqliteConnection> SqliteStore::OpenWriteConnection() {
    auto connection = std::make_unique<SqliteConnection>(_path);
    // A unit's savepoint keeps the pages it changes for its rollback, beyond 64 KiB in a
    // temporary file: in memory, a sign-up's rows cost no file writes until the commit.
    connection->Run("PRAGMA temp_store=MEMORY");
    connection->OnCommit(
        [](void* store, sqlite3*, const char*, int frames) {
            static_cast<SqliteStore*>(store)->Committed(frames);
            return SQLITE_OK;
        },
        this);
    return connection;
}

// On the writer thread, after each commit, with the frames now in the log.
void SqliteStore::Committed(int frames) {
    if (frames < _logFrames) _checkpointAt = kCheckpointFrames;  // the log has started over
    _logFrames = frames;
    if (frames >= _checkpointAt) {
        _checkpointAt = frames + kCheckpointFrames / 4;  // one checkpoint, not one per commit
        WantCheckpoint();
    }
    if (frames >= kRestartFrames) _restartWanted = true;
}

void SqliteStore::WantCheckpoint() {
    {
        std::lock_guard lock(_checkpointMutex);
        if (_checkpointDue) return;
        _checkpointDue = true;
    }
    _checkpointWanted.notify_one();
}

// Checkpoints run here, on their own connection, so the writer never waits for the disk to
// sync while the log is copied. Under a steady load some reader always holds a place in the
// log, so SQLite would never start it afresh and it would grow without end: past twice the
// checkpoint size, the writer waits for the readers between two batches (RestartLog), copying
// what the checkpoints left, so the next write starts the log over.
void SqliteStore::CheckpointLoop() {
    std::unique_lock lock(_checkpointMutex);
    for (;;) {
        _checkpointWanted.wait(lock, [&] { return _checkpointStopping || _checkpointDue; });
        if (_checkpointStopping) return;
        lock.unlock();
        {
            std::lock_guard running(_checkpointRunning);
            _checkpointConnection->Checkpoint(SQLITE_CHECKPOINT_PASSIVE);
        }
        lock.lock();
        _checkpointDue = false;
    }
}

// Only one checkpoint runs at a time; while the checkpoint thread copies, the writer goes on
// writing and tries again after its next batch. Past kMostFrames it waits for that copy to end
// instead: on a slow disk the checkpoint thread can be busy at every try, and the log would
// grow on.
void SqliteStore::RestartLog() {
    if (!_writeConnection) return;
    std::unique_lock running(_checkpointRunning, std::defer_lock);
    if (_logFrames >= kMostFrames)
        running.lock();
    else if (!running.try_lock())
        return;
    if (_writeConnection->Checkpoint(SQLITE_CHECKPOINT_RESTART)) _restartWanted = false;
}

std::unique_ptr<SqliteConnection> SqliteStore::Acquire() {
    {
        std::lock_guard lock(_mutex);
        if (!_idle.empty()) {
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return connection;
        }
    }
    return std::make_unique<SqliteConnection>(_path);
}

void SqliteStore::Release(std::unique_ptr<SqliteConnection> connection) {
    std::lock_guard lock(_mutex);
    _idle.push_back(std::move(connection));
}

void SqliteStore::RunWrite(Isolation, const std::function<void(Tx&)>& work) {
    // The writer would wait for itself.
    if (std::this_thread::get_id() == _writer.get_id()) throw StoreError("a write inside another write");
    Job job{&work, nullptr};
    {
        std::lock_guard lock(_queueMutex);
        _queue.push_back(&job);
    }
    _queued.notify_one();
    job.Wait();
    if (job.error) std::rethrow_exception(job.error);
}

void SqliteStore::WriterLoop() {
    std::vector<Job*> batch;
    std::unique_lock lock(_queueMutex);
    for (;;) {
        _queued.wait(lock, [&] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) return;  // stopping, and nothing is left to write
        lock.unlock();
        if (_restartWanted) RestartLog();
        RunBatch(batch);
        lock.lock();
    }
}

void SqliteStore::RunBatch(std::vector<Job*>& batch) {
    batch.clear();
    auto take = [&] {
        std::lock_guard lock(_queueMutex);
        while (!_queue.empty() && batch.size() < kMaxBatch) {
            batch.push_back(_queue.front());
            _queue.pop_front();
        }
    };
    try {
        if (!_writeConnection) _writeConnection = OpenWriteConnection();
        _writeConnection->Exec("BEGIN IMMEDIATE");  // waits for writers of other processes
    } catch (...) {
        take();
        Finish(batch, std::current_exception());
        return;
    }
    // Whatever queued while a unit ran joins the batch, until nothing waits or it is full.
    for (std::size_t next = 0;; ++next) {
        if (next == batch.size()) take();
        if (next == batch.size()) break;
        Job& job = *batch[next];
        try {
            _writeConnection->Exec("SAVEPOINT work");
            Tx tx(std::make_unique<SqliteWriteTx>(*_writeConnection));
            (*job.work)(tx);
        } catch (...) {
            job.error = std::current_exception();
        }
        if (!_writeConnection->InTransaction()) {
            // SQLite rolled the whole batch back after a failed statement: the units run so far
            // are undone and may be run again; the ones taken but not run yet go back to the
            // front of the queue, for the next batch.
            {
                std::lock_guard lock(_queueMutex);
                _queue.insert(_queue.begin(), batch.begin() + static_cast<std::ptrdiff_t>(next) + 1, batch.end());
            }
            batch.resize(next + 1);
            Finish(batch, std::make_exception_ptr(TxConflict("a failed statement rolled back the batch")));
            return;
        }
    }
    std::exception_ptr failed;
    try {
        _writeConnection->Exec("COMMIT");
    } catch (...) {
        failed = std::make_exception_ptr(TxConflict("the batch of writes this one was part of did not commit"));
        try {
            _writeConnection->Exec("ROLLBACK");
        } catch (...) {
            _writeConnection.reset();  // a fresh connection next time
        }
    }
    Finish(batch, failed);
}

void SqliteStore::Finish(const std::vector<Job*>& batch, std::exception_ptr failed) {
    for (Job* job : batch) {
        if (failed) job->error = failed;  // the unit's own outcome is void with its batch
        job->Wake();
    }
}

std::vector<Row> SqliteStore::Read(std::string_view sql, const Params& params) {
    auto connection = Acquire();
    auto rows = connection->Step(connection->Prepare(sql, params));
    Release(std::move(connection));
    return rows;
}

Tx SqliteStore::BeginRead() {
    auto connection = Acquire();
    connection->Exec("BEGIN");
    return Tx(std::make_unique<SqliteReadTx>(*this, std::move(connection)));
}

}  // namespace server
