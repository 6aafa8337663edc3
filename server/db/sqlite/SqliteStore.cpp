#include "server/db/sqlite/SqliteStore.h"

#include <sqlite3.h>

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
        int rc = sqlite3_open_v2(path.c_str(), &_db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
            sqlite3_close(_db);
            throw StoreError("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(_db, 5000);
        Run("PRAGMA journal_mode=WAL");
        Run("PRAGMA synchronous=NORMAL");
        Run("PRAGMA foreign_keys=ON");
        Run("PRAGMA mmap_size=268435456");  // reads from the mapping, not one pread per page
        Run("PRAGMA wal_autocheckpoint=4000");  // fewer, larger checkpoints under a steady write load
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
        std::string key(sql);
        auto it = _statements.find(key);
        if (it == _statements.end()) {
            sqlite3_stmt* stmt = nullptr;
            int rc = sqlite3_prepare_v3(_db, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                                        &stmt, nullptr);
            if (rc != SQLITE_OK) Fail(_db, rc, "prepare");
            it = _statements.emplace(std::move(key), stmt).first;
        }
        sqlite3_stmt* stmt = it->second;
        if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(params.size()))
            throw StoreError("parameter count mismatch in: " + it->first);
        for (std::size_t i = 0; i < params.size(); ++i) {
            int index = static_cast<int>(i) + 1;
            const auto& raw = params[i].Raw();
            int rc = SQLITE_OK;
            if (auto* n = std::get_if<std::int64_t>(&raw)) rc = sqlite3_bind_int64(stmt, index, *n);
            else if (auto* d = std::get_if<double>(&raw)) rc = sqlite3_bind_double(stmt, index, *d);
            else if (auto* s = std::get_if<std::string>(&raw))
                rc = sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else rc = sqlite3_bind_null(stmt, index);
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

    bool InTransaction() const { return sqlite3_get_autocommit(_db) == 0; }
    std::int64_t Changes() const { return sqlite3_changes64(_db); }

private:
    sqlite3* _db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> _statements;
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
                _connection.Run("ROLLBACK");
            } catch (...) {
                return;  // drop a connection that cannot roll back rather than reuse it
            }
        }
        _store.Release(std::move(_owned));
    }
    void Commit() override { _connection.Run("COMMIT"); }
    void Rollback() override { _connection.Run("ROLLBACK"); }

private:
    SqliteStore& _store;
    std::unique_ptr<SqliteConnection> _owned;
};

class SqliteWriteTx final : public SqliteStatements {
public:
    SqliteWriteTx(SqliteStore& store, SqliteConnection& connection, std::unique_lock<std::mutex> writer)
        : SqliteStatements(connection), _store(store), _writer(std::move(writer)) {}
    ~SqliteWriteTx() override {
        if (!_writer.owns_lock()) return;
        try {
            Rollback();
        } catch (...) {
            // FinishWrite never throws for a rolled-back savepoint.
        }
    }
    void Commit() override {
        _connection.Run("RELEASE work");
        _store.FinishWrite(std::move(_writer), true);
    }
    void Rollback() override {
        try {
            _connection.Run("ROLLBACK TO work");
            _connection.Run("RELEASE work");
        } catch (...) {
            // The batch itself is gone; FinishWrite finds no transaction and fails it.
        }
        _store.FinishWrite(std::move(_writer), false);
    }

private:
    SqliteStore& _store;
    std::unique_lock<std::mutex> _writer;
};

}  // namespace

SqliteStore::SqliteStore(std::string path) : _path(std::move(path)) {
    // Allocation statistics take a process-wide mutex on every malloc; we never read them.
    static const bool configured = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)configured;
    Release(Acquire());
}

SqliteStore::~SqliteStore() = default;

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

Tx SqliteStore::Begin() {
    ++_waitingWriters;
    std::unique_lock writer(_writer);
    --_waitingWriters;
    try {
        if (!_writeConnection) _writeConnection = std::make_unique<SqliteConnection>(_path);
        if (!_batchOpen) {
            _writeConnection->Run("BEGIN IMMEDIATE");  // waits for writers of other processes
            _batchOpen = true;
            ++_batch;
            _batchSize = 0;
        }
        _writeConnection->Run("SAVEPOINT work");
    } catch (...) {
        FinishWrite(std::move(writer), false);  // still commits what earlier writers left in the batch
        throw;
    }
    ++_batchSize;
    return Tx(std::make_unique<SqliteWriteTx>(*this, *_writeConnection, std::move(writer)));
}

void SqliteStore::FinishWrite(std::unique_lock<std::mutex> writer, bool released) {
    constexpr int kMaxBatch = 64;
    const std::uint64_t batch = _batch;
    if (_batchOpen && !_writeConnection->InTransaction()) {
        // SQLite rolled the whole batch back after a failed statement.
        _batchOpen = false;
        writer.unlock();
        BatchDone(batch, false);
    } else if (_batchOpen && _waitingWriters > 0 && _batchSize < kMaxBatch) {
        writer.unlock();  // the next writer carries the batch on
    } else if (_batchOpen) {
        CommitBatch(std::move(writer), batch);
    } else {
        writer.unlock();
    }
    if (!released) return;
    std::unique_lock lock(_doneMutex);
    while (_doneBatch < batch) {
        if (_batchDone.wait_for(lock, std::chrono::milliseconds(50)) != std::cv_status::timeout) continue;
        // A hand-over can be left with no next writer; a writer that waits this long for its
        // batch commits it itself once nobody is writing.
        lock.unlock();
        std::unique_lock idle(_writer, std::try_to_lock);
        if (idle.owns_lock() && _batchOpen && _batch == batch) CommitBatch(std::move(idle), batch);
        lock = std::unique_lock(_doneMutex);
    }
    if (_failedBatches.count(batch)) throw TxConflict("the batch of writes this one was part of did not commit");
}

void SqliteStore::CommitBatch(std::unique_lock<std::mutex> writer, std::uint64_t batch) {
    bool committed = true;
    try {
        _writeConnection->Run("COMMIT");
    } catch (...) {
        committed = false;
        try {
            _writeConnection->Run("ROLLBACK");
        } catch (...) {
            _writeConnection.reset();  // a fresh connection next time
        }
    }
    _batchOpen = false;
    writer.unlock();
    BatchDone(batch, committed);
}

void SqliteStore::BatchDone(std::uint64_t batch, bool committed) {
    {
        std::lock_guard lock(_doneMutex);
        _doneBatch = batch;
        if (!committed) _failedBatches.insert(batch);
        // Waiters of old batches have long read their outcome.
        while (!_failedBatches.empty() && *_failedBatches.begin() + 1024 < batch)
            _failedBatches.erase(_failedBatches.begin());
    }
    _batchDone.notify_all();
}

std::vector<Row> SqliteStore::Read(std::string_view sql, const Params& params) {
    auto connection = Acquire();
    auto rows = connection->Step(connection->Prepare(sql, params));
    Release(std::move(connection));
    return rows;
}

Tx SqliteStore::BeginRead() {
    auto connection = Acquire();
    connection->Run("BEGIN");
    return Tx(std::make_unique<SqliteReadTx>(*this, std::move(connection)));
}

}  // namespace server
