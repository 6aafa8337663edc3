#pragma once
// The ranking of every player with a score, held in memory: one read of the whole ranking at
// start, then the scores changed since (each player's `rank_at`, and `rank_removals`) taken in
// every `rank_refresh` seconds on a thread of its own, so several servers on one database
// agree and no request ever waits for a read of the ranking. A place costs O(log n). Other
// players' scores are as of the last look; the player asked about always counts with the
// score it has now.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/api/RankOrder.h"

namespace server {

class Store;

class Ranking {
public:
    using Entry = RankOrder::Entry;
    struct Standing {
        int place = 0;  // 1 is the best; 0: not ranked (no score yet)
        int ranked = 0;
    };
    struct Board {
        Standing standing;
        int first = 1;  // the place of entries[0]
        std::vector<Entry> entries;
    };

    // `entries` best first: score descending, then uid ascending; every score above 0.
    explicit Ranking(const std::vector<Entry>& entries = {});

    Standing StandingOf(std::int64_t uid, std::int64_t score) const;
    // Up to `count` players from place `first` on, with the player at its own place.
    std::vector<Entry> Window(std::int64_t uid, std::int64_t score, int first, int count) const;
    // The player's standing and the players from `above` places above it to `below` below,
    // read together.
    Board Around(std::int64_t uid, std::int64_t score, int above, int below) const;

    // Players' scores now; a score of 0 or less takes the player out.
    void Set(const std::vector<Entry>& changes);
    // Everyone anew, as `entries` (ordered as for the constructor).
    void Replace(const std::vector<Entry>& entries);
    std::size_t Size() const;

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Where the player's held entry is, or kNone.
    std::size_t HeldAt(std::int64_t uid) const;
    // How many held entries other than the player's own (at `held`) rank above (score, uid).
    std::size_t Above(std::int64_t uid, std::int64_t score, std::size_t held) const;
    Standing StandingLocked(std::int64_t uid, std::int64_t score) const;
    std::vector<Entry> WindowLocked(std::int64_t uid, std::int64_t score, int first, int count) const;

    mutable std::shared_mutex _mutex;  // guards the next two
    RankOrder _order;
    std::unordered_map<std::int64_t, std::int64_t> _scores;  // the held score by uid
};

class RankIndex {
public:
    // Reads the whole ranking. With a zero refresh the changes are read in every Current call
    // instead of on a thread.
    RankIndex(Store& store, std::chrono::milliseconds refresh);
    ~RankIndex();
    RankIndex(const RankIndex&) = delete;
    RankIndex& operator=(const RankIndex&) = delete;

    // The held ranking. Never call it inside a write: with a zero refresh it reads.
    std::shared_ptr<const Ranking> Current(Store& store);

private:
    void ReadAll(Store& store);
    void TakeChanges(Store& store);
    void Run(Store& store);

    const std::chrono::milliseconds _refresh;
    const std::shared_ptr<Ranking> _ranking = std::make_shared<Ranking>();
    std::mutex _reading;      // one reader of the database at a time; guards _since
    std::int64_t _since = 0;  // unix ms: changes from here on are read again
    std::mutex _stopMutex;
    std::condition_variable _stopped;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace server
