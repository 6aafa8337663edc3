#pragma once
// The ranking of every player with a score, held in memory and read again from the database
// once it is older than the `rank_refresh` setting. Counting the rows above a player in every
// settlement costs a scan of the whole ranking (100,000 rows for 100,000 players, in the one
// writer's turn); a place in the held ranking is a binary search. Other players' scores are
// as of the last read; the player asked about always counts with the score it has now.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace server {

class Store;

class RankSnapshot {
public:
    struct Entry {
        std::int64_t score = 0;
        std::int64_t uid = 0;
    };
    struct Standing {
        int place = 0;  // 1 is the best; 0: not ranked (no score yet)
        int ranked = 0;
    };

    // `entries` best first: score descending, then uid ascending; every score above 0.
    explicit RankSnapshot(std::vector<Entry> entries);

    Standing StandingOf(std::int64_t uid, std::int64_t score) const;
    // Up to `count` players from place `first` on, with the player at its own place.
    std::vector<Entry> Window(std::int64_t uid, std::int64_t score, int first, int count) const;

private:
    // Where the player's held entry is, or npos.
    std::size_t HeldAt(std::int64_t uid) const;
    // How many held entries other than the player's own (at `held`) rank above (score, uid).
    std::size_t Above(std::int64_t uid, std::int64_t score, std::size_t held) const;

    std::vector<Entry> _entries;
    std::unordered_map<std::int64_t, std::int64_t> _scores;  // the held score by uid
};

class RankIndex {
public:
    // With a zero refresh every call reads the ranking anew.
    explicit RankIndex(std::chrono::milliseconds refresh) : _refresh(refresh) {}

    // The held ranking, read again when it is too old; while one caller reads it, the others go
    // on with the older one. Never call it inside a write: the reading would hold up the writer.
    std::shared_ptr<const RankSnapshot> Current(Store& store);

private:
    static std::shared_ptr<const RankSnapshot> Read(Store& store);

    const std::chrono::milliseconds _refresh;
    std::mutex _mutex;  // guards the next three
    std::shared_ptr<const RankSnapshot> _held;
    std::chrono::steady_clock::time_point _readAt;
    bool _reading = false;
};

}  // namespace server
