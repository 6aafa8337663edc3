#pragma once
// PostgreSQL back end for several server processes sharing one database: a small connection
// pool, SERIALIZABLE transactions, and serialization failures reported as TxConflict so the
// caller runs the unit of work again.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/connection>

#include "server/db/Store.h"

namespace server {

class PostgresStore final : public Store {
public:
    PostgresStore(std::string url, int poolSize);
    ~PostgresStore() override;

    Tx BeginRead() override;
    std::vector<Row> Read(std::string_view sql, const Params& params) override;
    void LockForMigration(Tx& tx) override;
    std::string Engine() const override { return "postgresql"; }

    // A connection that broke is passed as nullptr: its pool slot opens again, and the idle
    // connections are closed too, since what broke one (a restart, a failover) broke them all.
    void Release(std::unique_ptr<pqxx::connection> connection);
    // Requests queued for a connection while the whole pool is in use.
    std::size_t Waiting();

    // A new id of `kind` from a block this process took on its own connection and in its own
    // statement: the counter row is then never part of a SERIALIZABLE transaction, where every
    // concurrent writer would conflict on it. An id of a transaction that rolls back is skipped.
    std::int64_t NextId(std::string_view kind);

    // A statement with parameters as it is prepared, under the same name on every connection.
    struct Statement {
        std::string name;
        std::string text;  // translated to `$n` placeholders
    };
    const Statement& Prepared(std::string_view sql);

    // `?` placeholders become `$1`, `$2`, … outside quoted text.
    static std::string Translate(std::string_view sql);

protected:
    // SERIALIZABLE, or REPEATABLE READ for a snapshot (the first writer of a row wins).
    void RunWrite(Isolation isolation, const std::function<void(Tx&)>& work) override;

private:
    Tx Start(const char* beginSql);
    std::unique_ptr<pqxx::connection> Acquire();

    std::string _url;
    int _poolSize;
    int _open = 0;
    struct Waiter {
        std::condition_variable handed;
        bool ready = false;
        std::unique_ptr<pqxx::connection> connection;  // nullptr: open a new one in the freed slot
    };
    std::mutex _mutex;
    // Held by their own type: the library's base class cannot delete them.
    std::vector<std::unique_ptr<pqxx::connection>> _idle;  // the last released is taken first
    std::deque<Waiter*> _waiting;

    struct IdBlock {
        std::int64_t next = 0;
        std::int64_t end = 0;  // one past the last id taken
    };
    std::mutex _idMutex;
    std::unique_ptr<pqxx::connection> _idConnection;  // outside the pool: never waits for it
    std::map<std::string, IdBlock, std::less<>> _idBlocks;

    std::mutex _statementMutex;
    std::map<std::string, Statement, std::less<>> _statements;  // by the caller's text; never removed
};

}  // namespace server
