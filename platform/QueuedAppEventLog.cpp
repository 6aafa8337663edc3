/*
 * Queues analytics events, sends them in batches and mirrors the queue to a file so that they
 * outlive the run. LogAppEvent numbers and appends an event, Poll hands the oldest ones to _send,
 * and Finish removes them by number once the server has answered. Each change raises _version, and
 * the writer thread rewrites the whole file while _written lags behind. _mutex guards the queue,
 * the counts and the versions; the sending state, such as _inFlight and _pause, is used without
 * it, so Poll and the sender's answers belong on one thread.
 */
#include "platform/QueuedAppEventLog.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/Sodium.h"

namespace platform {
namespace {

constexpr std::size_t kMostFileBytes = 64 << 20;

nlohmann::json EventJson(const QueuedAppEvent& queued) {
    nlohmann::json params = nlohmann::json::object();
    // Each parameter keeps its own JSON type, which EventOf relies on: a float of 2 is written as
    // 2.0 and comes back a float, an int as 2.
    for (const auto& [key, value] : queued.event.params) std::visit([&](const auto& v) { params[key] = v; }, value);
    return {{"seq", queued.seq},
            {"at", queued.at},
            {"name", queued.event.name},
            {"value", queued.event.valueToSum},
            {"params", std::move(params)}};
}

// A line of the file as an event; nothing for a line the file's damage reached.
std::shared_ptr<const QueuedAppEvent> EventOf(const std::string& line) {
    // With exceptions off, a broken line parses to a discarded value that is not an object. That
    // test must come first, because value() throws on anything but an object.
    auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object() || !json.value("seq", nlohmann::json()).is_number_integer() ||
        !json.value("name", nlohmann::json()).is_string())
        return nullptr;
    auto queued = std::make_shared<QueuedAppEvent>();
    queued->seq = json["seq"].get<std::int64_t>();
    queued->at = json.value("at", std::int64_t{0});
    queued->event.name = json["name"].get<std::string>();
    queued->event.valueToSum = json.value("value", 1.0f);
    const nlohmann::json params = json.value("params", nlohmann::json::object());
    for (const auto& [key, value] : params.items()) {
        // Integers are tested before numbers in general, since is_number accepts them too. Values
        // of other kinds, such as null, are left out.
        if (value.is_string())
            queued->event.params[key] = value.get<std::string>();
        else if (value.is_number_integer())
            queued->event.params[key] = value.get<int>();
        else if (value.is_number())
            queued->event.params[key] = value.get<float>();
    }
    return queued;
}

std::string NewSource() {
    unsigned char raw[16];
    randombytes_buf(raw, sizeof raw);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : raw) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

}  // namespace

QueuedAppEventLog::QueuedAppEventLog(std::filesystem::path file, AppEventSender send,
                                     std::function<std::int64_t()> unixNow, AppEventQueueSettings settings)
    : _file(std::move(file)), _send(std::move(send)), _unixNow(std::move(unixNow)), _settings(settings) {
    // Loading comes before the thread starts, so it can fill the queue without the lock.
    Load();
    _writer = std::thread([this] { WriterLoop(); });
}

QueuedAppEventLog::~QueuedAppEventLog() {
    *_alive = false;
    {
        // Set under the lock, so the writer cannot miss it between testing its condition and going
        // to sleep. It still writes any pending change before join returns.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _writer.join();
}

// The file: a first line with the queue's name, next number and dropped count, then one line
// per event, oldest first.
void QueuedAppEventLog::Load() {
    auto text = AtomicFile::Read(_file, kMostFileBytes);
    if (!text) {
        _source = NewSource();
        return;
    }
    std::istringstream lines(*text);
    std::string line;
    std::getline(lines, line);
    auto head = nlohmann::json::parse(line, nullptr, false);
    if (!head.is_object() || !head.value("source", nlohmann::json()).is_string() ||
        head["source"].get<std::string>().empty()) {
        spdlog::warn("the analytics queue {} is damaged; starting an empty one", _file.string());
        _source = NewSource();
        return;
    }
    _source = head["source"].get<std::string>();
    // Kept apart from the events, so numbering goes on after a restart even when the queue was
    // empty.
    _nextSeq = head.value("next_seq", std::int64_t{1});
    _dropped = head.value("dropped", 0);
    while (std::getline(lines, line)) {
        auto event = EventOf(line);
        if (!event || event->seq >= _nextSeq || (!_queue.empty() && event->seq <= _queue.back()->seq)) {
            ++_dropped;
            continue;
        }
        _queue.push_back(std::move(event));
    }
}

void QueuedAppEventLog::LogAppEvent(AppEvent event) {
    auto queued = std::make_shared<QueuedAppEvent>();
    queued->at = _unixNow();
    queued->event = std::move(event);
    {
        std::lock_guard lock(_mutex);
        // Taken in the same locked step as the append, so events logged from several threads still
        // queue in rising order.
        queued->seq = _nextSeq++;
        _queue.push_back(std::move(queued));
        // The oldest make way, even those in a batch under way: with room for 3, adding 7 to 4, 5,
        // 6 leaves 5, 6, 7.
        while (_queue.size() > _settings.capacity) {
            _queue.pop_front();
            ++_dropped;
        }
        ++_version;
    }
    _changed.notify_one();
}

void QueuedAppEventLog::Poll(std::chrono::steady_clock::time_point now) {
    _lastPoll = now;
    if (_inFlight || now < _nextTry) return;
    AppEventBatch batch;
    batch.source = _source;
    {
        std::lock_guard lock(_mutex);
        // A dropped count alone is worth sending, in a batch without events.
        if (_queue.empty() && _dropped == 0) return;
        batch.dropped = _dropped;
        const std::size_t count = std::min(_queue.size(), _settings.batchSize);
        batch.events.assign(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(count));
    }
    const std::int64_t lastSeq = batch.events.empty() ? 0 : batch.events.back()->seq;
    // Set before the call because the sender may answer at once; set afterwards, it would undo
    // Finish's reset and block all later batches. The lock is already released, as Finish takes
    // it.
    _inFlight = true;
    _send(batch, [this, alive = _alive, lastSeq, dropped = batch.dropped](BatchOutcome outcome) {
        if (*alive) Finish(outcome, lastSeq, dropped);
    });
}

void QueuedAppEventLog::Finish(BatchOutcome outcome, std::int64_t lastSeq, int droppedSent) {
    _inFlight = false;
    if (outcome == BatchOutcome::Unreachable) {
        // Nothing is removed, so the same events go out again later. From zero the clamp lifts the
        // wait to firstPause, then it doubles: limits of 1 and 5 seconds give 1, 2, 4, 5, 5.
        _pause = std::clamp(_pause * 2, _settings.firstPause, _settings.lastPause);
        _nextTry = _lastPoll + _pause;
        return;
    }
    _pause = std::chrono::milliseconds{0};
    {
        std::lock_guard lock(_mutex);
        // Events dropped while the batch was out may have been in it: only what is still here
        // leaves, by number.
        std::size_t removed = 0;
        // If batch 1 to 3 was sent and 1 has since been pushed out, this removes 2 and 3, and a
        // newer 4 stays.
        while (!_queue.empty() && _queue.front()->seq <= lastSeq) {
            _queue.pop_front();
            ++removed;
        }
        // Only the drops that were reported are taken off: with 2 sent and 3 counted by now, 1
        // remains for the next batch.
        _dropped -= std::min(_dropped, droppedSent);
        if (outcome == BatchOutcome::Refused) {
            spdlog::warn("the server refused {} analytics events; they are dropped", removed);
            _dropped += static_cast<int>(removed);
        }
        ++_version;
    }
    _changed.notify_one();
}

// Blocks until the writer has dealt with every change made before the call; later ones do not
// prolong the wait. The flag cuts short the writer's pause between writes.
void QueuedAppEventLog::Flush() {
    std::unique_lock lock(_mutex);
    const std::int64_t wanted = _version;
    _flushWanted = true;
    _changed.notify_all();
    _changed.wait(lock, [&] { return _written >= wanted; });
}

std::size_t QueuedAppEventLog::Queued() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

int QueuedAppEventLog::Dropped() const {
    std::lock_guard lock(_mutex);
    return _dropped;
}

void QueuedAppEventLog::WriterLoop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [&] { return _stopping || _version != _written; });
        if (_version == _written) return;  // stopping, and the file is up to date
        // The events are shared, so the copy taken under the lock is of pointers only.
        const std::int64_t version = _version;
        nlohmann::json head = {{"source", _source}, {"next_seq", _nextSeq}, {"dropped", _dropped}};
        std::vector<std::shared_ptr<const QueuedAppEvent>> events(_queue.begin(), _queue.end());
        // Cleared before the lock is released, so a Flush that arrives during the write sets it
        // anew and is not lost.
        _flushWanted = false;
        lock.unlock();
        std::string text = head.dump() + "\n";
        // Text that is not valid UTF-8 gets replacement characters; by default dump would throw,
        // and an exception leaving this thread ends the program.
        for (const auto& event : events)
            text += EventJson(*event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (auto wrote = AtomicFile::Write(_file, text); !wrote)
            spdlog::warn("cannot keep the analytics queue in {}: {}", _file.string(), wrote.ErrorText());
        lock.lock();
        // Takes the version that was copied, not the current one, so changes made during the write
        // trigger another. It advances after a failed write too, which lets Flush return; the next
        // change brings the next attempt.
        _written = version;
        _changed.notify_all();
        // A burst of events costs one write a second, not one each.
        _changed.wait_for(lock, _settings.writeEvery, [&] { return _stopping || _flushWanted; });
    }
}

}  // namespace platform
