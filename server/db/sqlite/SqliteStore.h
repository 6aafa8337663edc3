#pragma once
// SQLite back end: WAL, a pool of reading connections so each http worker thread reads on its
// own, and one writer thread that runs every write transaction of this process on its own
// connection. SQLite allows one writer anyway; a thread that only writes keeps its page cache
// and statements hot, and never waits for the lock to be handed from one request thread to
// the next.
//
// Group commit: the writer runs each queued unit of work in a savepoint inside one batch
// transaction, takes in whatever has queued meanwhile, and commits when the queue is empty (or
// the batch is full). A unit's Write() returns only once its batch is in the log, so an answer
// never reports a write that a crash of the process could still undo. Checkpoints, which wait
// for the disk, run on a thread of their own. A batch that fails to commit fails all
// its units with TxConflict: each may be run again.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/db/Store.h"

namespace server {

class SqliteConnection;

class SqliteStore final : public Store {
public:
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;

    Tx BeginRead() override;
    std::vector<Row> Read(std::string_view sql, const Params& params) override;
    void LockForMigration(Tx&) override {}  // BEGIN IMMEDIATE already excludes other writers
    std::string Engine() const override { return "sqlite"; }

    // Connections go back where they came from when their transaction ends.
    void Release(std::unique_ptr<SqliteConnection> connection);

protected:
    void RunWrite(Isolation isolation, const std::function<void(Tx&)>& work) override;

private:
    struct Job;
    std::unique_ptr<SqliteConnection> Acquire();
    void WriterLoop();
    void RunBatch(std::vector<Job*>& batch);
    void Finish(const std::vector<Job*>& batch, std::exception_ptr failed);
    std::unique_ptr<SqliteConnection> OpenWriteConnection();
    void Committed(int frames);
    void WantCheckpoint();
    void CheckpointLoop();
    void RestartLog();

    std::string _path;
    std::mutex _mutex;  // guards _idle
    std::vector<std::unique_ptr<SqliteConnection>> _idle;

    std::mutex _queueMutex;  // guards the queue and _stopping
    std::condition_variable _queued;
    std::deque<Job*> _queue;
    bool _stopping = false;
    std::unique_ptr<SqliteConnection> _writeConnection;  // the writer thread's own
    std::thread _writer;

    std::mutex _checkpointMutex;  // guards the next two
    bool _checkpointDue = false;
    bool _checkpointStopping = false;
    std::condition_variable _checkpointWanted;
    std::unique_ptr<SqliteConnection> _checkpointConnection;  // the checkpoint thread's own
    std::thread _checkpointer;
    std::mutex _checkpointRunning;  // held by whoever checkpoints
    // The writer thread's own: the log's length after its last commit, and when to checkpoint.
    int _logFrames = 0;
    int _checkpointAt = 0;
    bool _restartWanted = false;  // the log is long: the writer starts it afresh
};

}  // namespace server
