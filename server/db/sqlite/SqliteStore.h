#pragma once
// SQLite back end: WAL, a pool of reading connections so each http worker thread reads on its
// own, and one writing connection taken in turn. SQLite allows one writer anyway; queueing on a
// mutex hands the lock over at once (its busy handler sleeps for milliseconds), and the one
// writer keeps its page cache, which a write through another connection would invalidate.
#include <memory>
#include <mutex>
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
    std::optional<Row> ReadOne(std::string_view sql, const Params& params) override;
    void LockForMigration(Tx&) override {}  // BEGIN IMMEDIATE already excludes other writers
    std::string Engine() const override { return "sqlite"; }

    // Connections go back where they came from when their transaction ends.
    void Release(std::unique_ptr<SqliteConnection> connection);
    void ReleaseWriter(std::unique_ptr<SqliteConnection> connection, std::unique_lock<std::mutex> writer);

private:
    std::unique_ptr<SqliteConnection> Acquire();

    std::string _path;
    std::mutex _mutex;  // guards _idle
    std::vector<std::unique_ptr<SqliteConnection>> _idle;
    std::mutex _writer;  // held by the one write transaction of this process
    std::unique_ptr<SqliteConnection> _writeConnection;
};

}  // namespace server
