#include "server/api/RankIndex.h"

#include <algorithm>

#include "server/db/Store.h"

namespace server {
namespace {

using Entry = RankSnapshot::Entry;

bool Better(const Entry& a, const Entry& b) { return a.score > b.score || (a.score == b.score && a.uid < b.uid); }

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

}  // namespace

RankSnapshot::RankSnapshot(std::vector<Entry> entries) : _entries(std::move(entries)) {
    _scores.reserve(_entries.size());
    for (const auto& entry : _entries) _scores.emplace(entry.uid, entry.score);
}

std::size_t RankSnapshot::HeldAt(std::int64_t uid) const {
    auto held = _scores.find(uid);
    if (held == _scores.end()) return kNone;
    const Entry key{held->second, uid};
    return static_cast<std::size_t>(std::lower_bound(_entries.begin(), _entries.end(), key, Better) - _entries.begin());
}

std::size_t RankSnapshot::Above(std::int64_t uid, std::int64_t score, std::size_t held) const {
    const Entry key{score, uid};
    auto above = static_cast<std::size_t>(std::lower_bound(_entries.begin(), _entries.end(), key, Better) -
                                          _entries.begin());
    // The player's own held entry never counts against itself.
    return held != kNone && held < above ? above - 1 : above;
}

RankSnapshot::Standing RankSnapshot::StandingOf(std::int64_t uid, std::int64_t score) const {
    const std::size_t held = HeldAt(uid);
    std::size_t ranked = _entries.size() - (held != kNone ? 1 : 0) + (score > 0 ? 1 : 0);
    Standing standing;
    standing.ranked = static_cast<int>(std::min<std::size_t>(ranked, INT32_MAX));
    if (score > 0)
        standing.place = static_cast<int>(std::min<std::size_t>(Above(uid, score, held) + 1, INT32_MAX));
    return standing;
}

std::vector<Entry> RankSnapshot::Window(std::int64_t uid, std::int64_t score, int first, int count) const {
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
        if (index >= _entries.size()) break;
        window.push_back(_entries[index]);
    }
    return window;
}

std::shared_ptr<const RankSnapshot> RankIndex::Current(Store& store) {
    if (_refresh.count() == 0) return Read(store);
    {
        std::lock_guard lock(_mutex);
        const bool fresh = _held && std::chrono::steady_clock::now() - _readAt < _refresh;
        if (fresh || (_held && _reading)) return _held;
        _reading = true;
    }
    std::shared_ptr<const RankSnapshot> read;
    try {
        read = Read(store);
    } catch (...) {
        std::lock_guard lock(_mutex);
        _reading = false;
        throw;
    }
    std::lock_guard lock(_mutex);
    _held = read;
    _readAt = std::chrono::steady_clock::now();
    _reading = false;
    return read;
}

std::shared_ptr<const RankSnapshot> RankIndex::Read(Store& store) {
    std::vector<Entry> entries;
    for (const auto& row : store.Read("SELECT score, uid FROM players WHERE score > 0 ORDER BY score DESC, uid ASC", {}))
        entries.push_back({row.Int(0), row.Int(1)});
    return std::make_shared<const RankSnapshot>(std::move(entries));
}

}  // namespace server
