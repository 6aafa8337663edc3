#pragma once
// Every ranked player's (score, uid) in ranking order, best first (score descending, then uid
// ascending), with a place found or an entry reached by its place in O(log n): sorted blocks of
// a few hundred entries and a Fenwick tree over the blocks' sizes. About 16 to 32 bytes a
// player, where a balanced tree would take a node allocation each.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace server {

class RankOrder {
public:
    struct Entry {
        std::int64_t score = 0;
        std::int64_t uid = 0;
        bool operator==(const Entry&) const = default;
    };
    static bool Better(const Entry& a, const Entry& b) {
        return a.score > b.score || (a.score == b.score && a.uid < b.uid);
    }

    // `sorted` best first, without repeats.
    explicit RankOrder(const std::vector<Entry>& sorted = {});

    void Insert(const Entry& entry);
    void Erase(const Entry& entry);  // an entry that is not held changes nothing
    // How many entries rank strictly above `key`.
    std::size_t Above(const Entry& key) const;
    // The entry at 0-based `index`, which must be below Size().
    const Entry& At(std::size_t index) const;
    std::size_t Size() const { return _size; }

private:
    // The block `key` belongs in: the first whose last entry does not rank above it; the count
    // of blocks when every block ranks above it.
    std::size_t BlockOf(const Entry& key) const;
    std::size_t EntriesBefore(std::size_t block) const;
    void Grow(std::size_t block, int by);
    void Reindex();  // after blocks were added or removed

    std::vector<std::vector<Entry>> _blocks;
    std::vector<std::size_t> _tree;  // Fenwick tree of the blocks' sizes, 1-based
    std::size_t _size = 0;
};

}  // namespace server
