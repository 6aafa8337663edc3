#include "server/api/RankIndex.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "server/db/Store.h"

namespace server {
namespace {

using Entry = Ranking::Entry;

// Changes are read again from this long before the newest one seen, so a transaction that
// committed a little after its clock said, or a server whose clock is a little behind, is
// still taken in.
constexpr std::int64_t kSlackMs = 10'000;
// The whole ranking is read again this often, in case a change was missed all the same.
constexpr auto kReadAllEvery = std::chrono::minutes(10);
// Removals are kept this long for servers that look in late.
constexpr std::int64_t kKeepRemovalsMs = 24 * 3600 * 1000;
constexpr std::int64_t kPage = 65536;
// Changes are applied this many at a time, so that places are never held up for long.
constexpr std::size_t kChangesAtOnce = 512;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Ranking::Ranking(const std::vector<Entry>& entries) : _order(entries) {
    _scores.reserve(entries.size());
    for (const auto& entry : entries) _scores.emplace(entry.uid, entry.score);
}

std::size_t Ranking::HeldAt(std::int64_t uid) const {
    auto held = _scores.find(uid);
    return held == _scores.end() ? kNone : _order.Above({held->second, uid});
}

std::size_t Ranking::Above(std::int64_t uid, std::int64_t score, std::size_t held) const {
    const std::size_t above = _order.Above({score, uid});
    // The player's own held entry never counts against itself.
    return held != kNone && held < above ? above - 1 : above;
}

Ranking::Standing Ranking::StandingLocked(std::int64_t uid, std::int64_t score) const {
    const std::size_t held = HeldAt(uid);
    const std::size_t ranked = _order.Size() - (held != kNone ? 1 : 0) + (score > 0 ? 1 : 0);
    Standing standing;
    standing.ranked = static_cast<int>(std::min<std::size_t>(ranked, INT32_MAX));
    if (score > 0) standing.place = static_cast<int>(std::min<std::size_t>(Above(uid, score, held) + 1, INT32_MAX));
    return standing;
}

std::vector<Entry> Ranking::WindowLocked(std::int64_t uid, std::int64_t score, int first, int count) const {
    // The ranking as it stands now: the held entries without the player's own, and the player
    // at its place when it has a score.
    const std::size_t held = HeldAt(uid);
    const std::size_t own = score > 0 ? Above(uid, score, held) : kNone;
    std::vector<Entry> window;
    for (std::size_t at = static_cast<std::size_t>(std::max(first, 1) - 1);
         window.size() < static_cast<std::size_t>(std::max(count, 0)); ++at) {
        if (at == own) {
            window.push_back({score, uid});
            continue;
        }
        std::size_t others = own != kNone && at > own ? at - 1 : at;  // among the other players
        std::size_t index = held != kNone && others >= held ? others + 1 : others;
        if (index >= _order.Size()) break;
        window.push_back(_order.At(index));
    }
    return window;
}

Ranking::Standing Ranking::StandingOf(std::int64_t uid, std::int64_t score) const {
    std::shared_lock lock(_mutex);
    return StandingLocked(uid, score);
}

std::vector<Entry> Ranking::Window(std::int64_t uid, std::int64_t score, int first, int count) const {
    std::shared_lock lock(_mutex);
    return WindowLocked(uid, score, first, count);
}

Ranking::Board Ranking::Around(std::int64_t uid, std::int64_t score, int above, int below) const {
    std::shared_lock lock(_mutex);
    Board board;
    board.standing = StandingLocked(uid, score);
    board.first = board.standing.place > 0 ? std::max(1, board.standing.place - above) : 1;
    board.entries = WindowLocked(uid, score, board.first, above + below + 1);
    return board;
}

void Ranking::Set(const std::vector<Entry>& changes) {
    for (std::size_t from = 0; from < changes.size(); from += kChangesAtOnce) {
        std::unique_lock lock(_mutex);
        for (std::size_t at = from; at < std::min(changes.size(), from + kChangesAtOnce); ++at) {
            const auto [score, uid] = changes[at];
            auto held = _scores.find(uid);
            if (held != _scores.end()) {
                if (held->second == score) continue;
                _order.Erase({held->second, uid});
                if (score <= 0) {
                    _scores.erase(held);
                    continue;
                }
                held->second = score;
            } else {
                if (score <= 0) continue;
                _scores.emplace(uid, score);
            }
            _order.Insert({score, uid});
        }
    }
}

void Ranking::Replace(const std::vector<Entry>& entries) {
    // Built before the lock is taken, and the old one freed after it is let go.
    Ranking fresh(entries);
    std::unique_lock lock(_mutex);
    std::swap(_order, fresh._order);
    std::swap(_scores, fresh._scores);
}

std::size_t Ranking::Size() const {
    std::shared_lock lock(_mutex);
    return _order.Size();
}

RankIndex::RankIndex(Store& store, std::chrono::milliseconds refresh) : _refresh(refresh) {
    ReadAll(store);
    if (_refresh.count() > 0) _thread = std::thread([this, &store] { Run(store); });
}

RankIndex::~RankIndex() {
    {
        std::lock_guard lock(_stopMutex);
        _stop = true;
    }
    _stopped.notify_one();
    if (_thread.joinable()) _thread.join();
}

std::shared_ptr<const Ranking> RankIndex::Current(Store& store) {
    if (_refresh.count() == 0) TakeChanges(store);
    return _ranking;
}

void RankIndex::ReadAll(Store& store) {
    std::lock_guard lock(_reading);
    // Changes from the newest one before this read on are taken in afterwards again.
    std::int64_t newest = store.ReadOne("SELECT COALESCE(MAX(rank_at), 0) FROM players", {})->Int(0);
    newest = std::max(newest, store.ReadOne("SELECT COALESCE(MAX(at_ms), 0) FROM rank_removals", {})->Int(0));
    std::vector<Entry> entries;
    // In pages by uid, so no read holds more than a page of rows at once.
    for (std::int64_t after = INT64_MIN;;) {
        const auto rows = store.Read("SELECT uid, score FROM players WHERE score > 0 AND uid > ? ORDER BY uid LIMIT ?",
                                     {after, kPage});
        for (const auto& row : rows) entries.push_back({row.Int(1), row.Int(0)});
        if (static_cast<std::int64_t>(rows.size()) < kPage) break;
        after = entries.back().uid;
    }
    std::sort(entries.begin(), entries.end(), RankOrder::Better);
    _ranking->Replace(entries);
    _since = std::max<std::int64_t>(1, std::min(newest, NowMs()) - kSlackMs);  // rank_at 0: never changed
}

void RankIndex::TakeChanges(Store& store) {
    std::lock_guard lock(_reading);
    std::vector<Entry> changes;
    std::int64_t newest = 0;
    for (const auto& row : store.Read("SELECT uid, score, rank_at FROM players WHERE rank_at >= ?", {_since})) {
        changes.push_back({row.Int(1), row.Int(0)});
        newest = std::max(newest, row.Int(2));
    }
    // After the scores: a player removed since its score was read goes.
    for (const auto& row : store.Read("SELECT uid, at_ms FROM rank_removals WHERE at_ms >= ?", {_since})) {
        changes.push_back({0, row.Int(0)});
        newest = std::max(newest, row.Int(1));
    }
    _ranking->Set(changes);
    // A clock ahead of this server's is not followed past its own.
    _since = std::max(_since, std::min(newest, NowMs()) - kSlackMs);
}

void RankIndex::Run(Store& store) {
    auto readAllAt = std::chrono::steady_clock::now() + kReadAllEvery;
    for (;;) {
        {
            std::unique_lock lock(_stopMutex);
            if (_stopped.wait_for(lock, _refresh, [&] { return _stop; })) return;
        }
        try {
            if (std::chrono::steady_clock::now() < readAllAt) {
                TakeChanges(store);
                continue;
            }
            readAllAt = std::chrono::steady_clock::now() + kReadAllEvery;
            ReadAll(store);
            store.Write([&](Tx& tx) {
                tx.Exec("DELETE FROM rank_removals WHERE at_ms < ?", {NowMs() - kKeepRemovalsMs});
                tx.Commit();
            });
        } catch (const std::exception& e) {
            spdlog::warn("reading the ranking's changes failed (tried again in {} s): {}",
                         std::chrono::duration_cast<std::chrono::seconds>(_refresh).count(), e.what());
        }
    }
}

}  // namespace server
