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

class SqliteTx final : public TxBackend {
public:
    SqliteTx(SqliteStore& store, std::unique_ptr<SqliteConnection> connection, std::unique_lock<std::mutex> writer)
        : _store(store), _connection(std::move(connection)), _writer(std::move(writer)) {}
    ~SqliteTx() override {
        if (_connection->InTransaction()) {
            try {
                _connection->Run("ROLLBACK");
            } catch (...) {
                return;  // drop a connection that cannot roll back rather than reuse it
            }
        }
        if (_writer.owns_lock()) _store.ReleaseWriter(std::move(_connection), std::move(_writer));
        else _store.Release(std::move(_connection));
    }

    std::int64_t Exec(std::string_view sql, const Params& params) override {
        if (params.empty() && sql.find(';') != std::string_view::npos) {
            _connection->Run(std::string(sql).c_str());
            return _connection->Changes();
        }
        _connection->Step(_connection->Prepare(sql, params));
        return _connection->Changes();
    }
    std::vector<Row> Query(std::string_view sql, const Params& params) override {
        return _connection->Step(_connection->Prepare(sql, params));
    }
    void Commit() override { _connection->Run("COMMIT"); }
    void Rollback() override { _connection->Run("ROLLBACK"); }

private:
    SqliteStore& _store;
    std::unique_ptr<SqliteConnection> _connection;
    std::unique_lock<std::mutex> _writer;  // held by the writing connection's transaction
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

void SqliteStore::ReleaseWriter(std::unique_ptr<SqliteConnection> connection, std::unique_lock<std::mutex> writer) {
    _writeConnection = std::move(connection);  // still under the writer lock
    writer.unlock();
}

Tx SqliteStore::Begin() {
    std::unique_lock writer(_writer);
    auto connection = _writeConnection ? std::move(_writeConnection) : std::make_unique<SqliteConnection>(_path);
    try {
        connection->Run("BEGIN IMMEDIATE");  // waits for writers of other processes
    } catch (const TxConflict&) {
        _writeConnection = std::move(connection);
        throw;
    }
    return Tx(std::make_unique<SqliteTx>(*this, std::move(connection), std::move(writer)));
}

std::optional<Row> SqliteStore::ReadOne(std::string_view sql, const Params& params) {
    auto connection = Acquire();
    auto rows = connection->Step(connection->Prepare(sql, params));
    Release(std::move(connection));
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

Tx SqliteStore::BeginRead() {
    auto connection = Acquire();
    connection->Run("BEGIN");
    return Tx(std::make_unique<SqliteTx>(*this, std::move(connection), std::unique_lock<std::mutex>()));
}

}  // namespace server
