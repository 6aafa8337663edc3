/*
 * Runs SQL for a store over a bounded set of PostgreSQL connections. A transaction borrows a
 * connection from `Acquire`, opens itself with its own BEGIN text, and gives the connection back
 * through `Release` when it is destroyed, rolling back first if nothing ended it. Library
 * exceptions are turned into the store's own types on the way out, so callers can tell a conflict
 * from a lost connection. The pool, the id blocks and the statement texts each have their own
 * mutex, and no method here holds two of them at once.
 */
#include "server/db/postgres/PostgresStore.h"

#include <optional>

#include <pqxx/pqxx>

namespace server {
namespace {

// Ids claimed per round trip. Blocks live only in memory, so the unused rest of one is skipped for
// good when the process ends; a larger block means fewer updates and wider gaps.
constexpr std::int64_t kIdBlock = 32;

template <class F>
auto Mapped(F&& run) -> decltype(run()) {
    // Both specific exceptions derive from `pqxx::failure`, so they must be caught before it, or
    // conflicts and lost connections would surface as plain store errors.
    try {
        return run();
    } catch (const pqxx::transaction_rollback& e) {
        throw TxConflict(e.what());
    } catch (const pqxx::broken_connection& e) {
        throw ConnectionLost(std::string("database connection lost: ") + e.what());
    } catch (const pqxx::failure& e) {
        throw StoreError(e.what());
    }
}

std::vector<Row> Rows(const pqxx::result& result) {
    std::vector<Row> rows;
    rows.reserve(result.size());
    for (const auto& r : result) {
        std::vector<Value> cells;
        cells.reserve(r.size());
        for (const auto& field : r) {
            // Asked first because a NULL field also reads as empty text. Every other cell becomes
            // text, whatever its column type.
            if (field.is_null())
                cells.emplace_back();
            else
                cells.emplace_back(std::string(field.c_str(), field.size()));
        }
        rows.emplace_back(std::move(cells));
    }
    return rows;
}

class PostgresTx final : public TxBackend {
public:
    PostgresTx(PostgresStore& store, std::unique_ptr<pqxx::connection> connection)
        : _store(store), _connection(std::move(connection)) {
        _work.emplace(*_connection);
    }
    ~PostgresTx() override {
        bool healthy = _connection->is_open();
        try {
            // The flag is still set when neither Commit nor Rollback succeeded in ending the
            // transaction, so the open one must end before another request gets this connection.
            if (healthy && _inTransaction) _work->exec("ROLLBACK");
            _work->commit();  // ends the autocommit wrapper only; the real transaction is ours
        } catch (...) {
            healthy = false;
        }
        // The wrapper refers to the connection, so it has to go before the connection is handed to
        // the pool, where another thread may take it at once.
        _work.reset();
        _store.Release(healthy ? std::move(_connection) : nullptr);
    }

    void Start(const char* beginSql) {
        OnConnection([&] { return _work->exec(beginSql); });
        // Set only once BEGIN has succeeded; if it throws, the destructor has nothing to roll
        // back.
        _inTransaction = true;
    }

    std::int64_t Exec(std::string_view sql, const Params& params) override {
        return static_cast<std::int64_t>(Run(sql, params).affected_rows());
    }

    std::vector<Row> Query(std::string_view sql, const Params& params) override { return Rows(Run(sql, params)); }

    std::int64_t NextId(std::string_view kind) override { return _store.NextId(kind); }

    void Commit() override {
        try {
            // A serialization failure can surface as late as COMMIT. On a live connection it
            // passes through as TxConflict, since the server has then certainly undone the work.
            OnConnection([&] { return _work->exec("COMMIT"); });
        } catch (const ConnectionLost& e) {
            // The commit may have been done before the connection went: never run it again.
            throw StoreError(std::string("the outcome of a commit is unknown: ") + e.what());
        }
        _inTransaction = false;
    }
    void Rollback() override {
        // Cleared before the statement runs, so that a ROLLBACK that fails is not tried a second
        // time by the destructor.
        _inTransaction = false;
        OnConnection([&] { return _work->exec("ROLLBACK"); });
    }

    pqxx::result Run(std::string_view sql, const Params& params) {
        // Without parameters the text goes out as it stands, with no `?` translated, and may hold
        // several statements separated by semicolons.
        if (params.empty()) return OnConnection([&] { return _work->exec(std::string(sql)); });
        // Sized up front and alive until the call returns: `pointers` refers into these strings,
        // and growing the vector could move them. An entry left nullptr is sent as SQL NULL.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> pointers(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (params[i].IsNull()) continue;
            texts[i] = params[i].Text();
            pointers[i] = texts[i].c_str();
        }
        return OnConnection([&] {
            // Parsed and planned once per connection, not on every call.
            const auto& statement = _store.Prepared(sql);
            _connection->prepare(statement.name, statement.text);
            return _work->exec_prepared(statement.name, pqxx::prepare::make_dynamic_params(pointers));
        });
    }

private:
    // A failure that left the connection closed (the server ended it, with or without saying
    // why first) is a lost connection, whatever the library reports.
    template <class F>
    auto OnConnection(F&& run) -> decltype(run()) {
        try {
            return Mapped(run);
        } catch (const ConnectionLost&) {
            throw;
        } catch (const StoreError& e) {
            // Only the connection's state tells the two cases apart. While it is still open, the
            // bare rethrow below keeps the exception's exact type.
            if (!_connection->is_open()) throw ConnectionLost(e.what());
            throw;
        }
    }

    PostgresStore& _store;
    std::unique_ptr<pqxx::connection> _connection;
    std::optional<pqxx::nontransaction> _work;
    bool _inTransaction = false;
};

}  // namespace

// At least one slot, since with none every Acquire would queue for a release that never comes.
PostgresStore::PostgresStore(std::string url, int poolSize) : _url(std::move(url)), _poolSize(std::max(1, poolSize)) {
    Release(Acquire());  // fail at start, not at the first request, when the database is unreachable
}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<pqxx::connection> PostgresStore::Acquire() {
    {
        std::unique_lock lock(_mutex);
        if (!_idle.empty()) {  // never while requests wait: a release hands straight to them
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return connection;
        }
        if (_open < _poolSize) {
            // The slot is claimed under the lock but the connection is opened after it, so a slow
            // connect does not hold up other threads and the pool still cannot exceed its size.
            ++_open;
        } else {
            // First come, first served: a released connection goes to the longest waiter, so
            // under load no request waits behind ones that arrived after it.
            Waiter me;
            _waiting.push_back(&me);
            // The `ready` flag guards against spurious wakeups, and it is needed beside the
            // pointer because a null connection is a valid handover.
            me.handed.wait(lock, [&] { return me.ready; });
            if (me.connection) return std::move(me.connection);
            // else the slot of a broken connection: open a new one in it
        }
    }
    try {
        return Mapped([&] { return std::make_unique<pqxx::connection>(_url); });
    } catch (...) {
        // Gives back the slot claimed or inherited above. If someone is queued, they get it and
        // try to connect themselves, so a failure cannot strand them.
        Release(nullptr);
        throw;
    }
}

std::size_t PostgresStore::Waiting() {
    std::lock_guard lock(_mutex);
    return _waiting.size();
}

void PostgresStore::Release(std::unique_ptr<pqxx::connection> connection) {
    std::lock_guard lock(_mutex);
    // `_open` stays as it is here: the slot passes to the waiter with or without a connection in
    // it.
    if (!_waiting.empty()) {
        Waiter* next = _waiting.front();
        _waiting.pop_front();
        next->connection = std::move(connection);
        next->ready = true;
        next->handed.notify_one();  // under the lock: the waiter's condition lives on its stack
        return;
    }
    if (connection) {
        _idle.push_back(std::move(connection));
    } else {
        // Takes off the broken connection and all idle ones. With 4 open, 2 idle and 1 just
        // broken, 4 - 3 leaves 1, the connection still in use elsewhere.
        _open -= 1 + static_cast<int>(_idle.size());
        _idle.clear();
    }
}

Tx PostgresStore::Start(const char* beginSql) {
    // From here the transaction object owns the connection, so a BEGIN that throws still returns
    // it to the pool.
    auto tx = std::make_unique<PostgresTx>(*this, Acquire());
    tx->Start(beginSql);
    return Tx(std::move(tx));
}

std::vector<Row> PostgresStore::Read(std::string_view sql, const Params& params) {
    // The result keeps its own data after the connection is gone. The lambda's end destroys
    // `single`, so converting the rows does not occupy a pool slot.
    pqxx::result result = [&] {
        PostgresTx single(*this, Acquire());  // no BEGIN: the one statement is its own transaction
        return single.Run(sql, params);
    }();
    return Rows(result);  // with the connection back in the pool
}

std::int64_t PostgresStore::NextId(std::string_view kind) {
    // Held through the round trip as well, so threads that run out together wait for one new block
    // instead of each taking their own.
    std::lock_guard lock(_idMutex);
    auto block = _idBlocks.find(kind);
    if (block == _idBlocks.end()) block = _idBlocks.emplace(std::string(kind), IdBlock{}).first;
    // True for a brand-new block too, as 0 equals 0. A failed refill leaves both ends untouched,
    // so the next call tries again.
    if (block->second.next == block->second.end) {
        try {
            if (!_idConnection) _idConnection = Mapped([&] { return std::make_unique<pqxx::connection>(_url); });
            pqxx::nontransaction work(*_idConnection);
            auto rows = Mapped([&] {
                return work.exec_params(
                    "UPDATE id_counters SET next_id = next_id + $1 WHERE name = $2 "
                    "RETURNING next_id - $1",
                    kIdBlock, std::string(kind));
            });
            work.commit();
            if (rows.empty()) throw StoreError("no id counter named " + std::string(kind));
            // With the counter at 100, the update stores 132 and returns 132 - 32 = 100: this
            // process hands out 100 to 131, and the next block starts at 132.
            block->second.next = rows[0][0].as<std::int64_t>();
            block->second.end = block->second.next + kIdBlock;
        } catch (const StoreError&) {
            // A closed connection is dropped so the next refill opens a new one; an open one is
            // kept, for instance after an unknown counter name.
            if (_idConnection && !_idConnection->is_open()) _idConnection.reset();
            throw;
        }
    }
    return block->second.next++;
}

void PostgresStore::RunWrite(Isolation isolation, const std::function<void(Tx&)>& work) {
    // The unit has to commit through `tx` itself. A TxConflict leaves this method as it is;
    // nothing is run again here.
    Tx tx = Start(isolation == Isolation::Snapshot ? "BEGIN ISOLATION LEVEL REPEATABLE READ"
                                                   : "BEGIN ISOLATION LEVEL SERIALIZABLE");
    work(tx);  // a unit that did not commit rolls back as `tx` goes
}

Tx PostgresStore::BeginRead() { return Start("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); }

// Waits until no other transaction holds the same lock. PostgreSQL frees it when `tx` ends, so
// there is no unlock call to forget.
void PostgresStore::LockForMigration(Tx& tx) { tx.Query("SELECT pg_advisory_xact_lock(?)", {Value(7402201)}); }

const PostgresStore::Statement& PostgresStore::Prepared(std::string_view sql) {
    std::lock_guard lock(_statementMutex);
    auto found = _statements.find(sql);
    if (found == _statements.end()) {
        // The first statement is s0, the next s1. Counting entries gives unique names only because
        // none is ever removed.
        std::string name = std::to_string(_statements.size());
        name.insert(name.begin(), 's');
        found = _statements.emplace(std::string(sql), Statement{std::move(name), Translate(sql)}).first;
    }
    return found->second;  // map nodes stay put
}

std::string PostgresStore::Translate(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    int next = 1;
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            // A doubled quote needs no special case: in `'it''s ?'` the second quote closes the
            // text and the third opens it again, so the `?` stays quoted.
            if (c == quote) quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?') {
            // Numbered by position: `a = ? AND b = '?' AND c = ?` becomes `a = $1 AND b = '?' AND
            // c = $2`.
            out += '$';
            out += std::to_string(next++);
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace server
