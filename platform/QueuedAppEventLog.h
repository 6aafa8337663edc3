#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/AppEventLog.h"

namespace platform {

// An event waiting in the queue: its number in this queue and when it happened (unix seconds).
struct QueuedAppEvent {
    std::int64_t seq = 0;
    std::int64_t at = 0;
    AppEvent event;
};

enum class BatchOutcome {
    Delivered,    // the server took the batch: it leaves the queue
    Refused,      // the server will never take it: it leaves the queue, counted as dropped
    Unreachable,  // no answer, not signed in yet: kept, tried again after a pause
};

struct AppEventBatch {
    std::string source;  // names this queue, so the server stores an event sent twice once
    int dropped = 0;     // events the full queue lost since the last delivered batch
    std::vector<std::shared_ptr<const QueuedAppEvent>> events;
};

// Sends one batch and calls `done` once, later, on the thread that polls the log.
using AppEventSender = std::function<void(const AppEventBatch& batch, std::function<void(BatchOutcome)> done)>;

struct AppEventQueueSettings {
    std::size_t capacity = 5000;  // past it the oldest event is dropped
    std::size_t batchSize = 100;
    std::chrono::milliseconds firstPause{2000};  // after a failed send, doubling up to lastPause
    std::chrono::milliseconds lastPause{60000};
    std::chrono::milliseconds writeEvery{1000};  // the file follows the queue at most this often
};

// The default analytics log: events wait in a bounded queue that a thread of its own keeps in
// a file, so they survive a restart, and go out in batches, one at a time, from Poll. Logging
// an event costs the frame only a copy into memory; no file or network work runs on it.
class QueuedAppEventLog final : public AppEventLog {
public:
    // Takes up what an earlier run left in `file`; a damaged file starts an empty queue.
    QueuedAppEventLog(std::filesystem::path file, AppEventSender send, std::function<std::int64_t()> unixNow,
                      AppEventQueueSettings settings = {});
    ~QueuedAppEventLog() override;  // the file gets the queue as it is at the end
    QueuedAppEventLog(const QueuedAppEventLog&) = delete;
    QueuedAppEventLog& operator=(const QueuedAppEventLog&) = delete;

    void LogAppEvent(AppEvent event) override;
    // Once a frame: sends the next batch when none is out and the pause after a failure is over.
    void Poll(std::chrono::steady_clock::time_point now);
    // Waits until the file holds the queue as it is now.
    void Flush();

    std::size_t Queued() const;
    int Dropped() const;
    const std::string& Source() const { return _source; }

private:
    void Load();
    void Finish(BatchOutcome outcome, std::int64_t lastSeq, int droppedSent);
    void WriterLoop();

    const std::filesystem::path _file;
    const AppEventSender _send;
    const std::function<std::int64_t()> _unixNow;
    const AppEventQueueSettings _settings;
    std::string _source;

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::shared_ptr<const QueuedAppEvent>> _queue;
    std::int64_t _nextSeq = 1;
    int _dropped = 0;
    std::int64_t _version = 0;  // counts changes; the writer compares it with what it wrote
    std::int64_t _written = 0;
    bool _stopping = false;
    bool _flushWanted = false;

    // Touched only by the polling thread.
    bool _inFlight = false;
    std::chrono::milliseconds _pause{0};
    std::chrono::steady_clock::time_point _nextTry{};
    std::chrono::steady_clock::time_point _lastPoll{};
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    std::thread _writer;
};

}  // namespace platform
