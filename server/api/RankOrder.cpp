/*
 * Keeps entries sorted across a list of blocks and answers place queries by combining a block
 * search with a Fenwick tree of block sizes. Lookups first pick a block with BlockOf, then search
 * inside it, while the tree supplies how many entries lie in earlier blocks. A change that leaves
 * the blocks in place goes through Grow; one that adds or drops a block ends in Reindex, because
 * block positions shift. No block may stay empty, since BlockOf reads the last entry of the blocks
 * it probes.
 */
#include "server/api/RankOrder.h"

#include <algorithm>

namespace server {
namespace {

// A block is split in two past kLargest entries; a bulk build fills blocks to kFill.
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kFill = 512;

}  // namespace

RankOrder::RankOrder(const std::vector<Entry>& sorted) : _size(sorted.size()) {
    for (std::size_t at = 0; at < sorted.size(); at += kFill)
        _blocks.emplace_back(sorted.begin() + static_cast<std::ptrdiff_t>(at),
                             sorted.begin() + static_cast<std::ptrdiff_t>(std::min(sorted.size(), at + kFill)));
    Reindex();
}

std::size_t RankOrder::BlockOf(const Entry& key) const {
    auto block = std::partition_point(_blocks.begin(), _blocks.end(),
                                      [&](const std::vector<Entry>& b) { return Better(b.back(), key); });
    return static_cast<std::size_t>(block - _blocks.begin());
}

std::size_t RankOrder::EntriesBefore(std::size_t block) const {
    std::size_t sum = 0;
    // Clears the lowest set bit each round: for block 6 it adds _tree[6] (blocks 4 and 5) and
    // _tree[4] (blocks 0 to 3).
    for (std::size_t i = block; i > 0; i -= i & (~i + 1)) sum += _tree[i];
    return sum;
}

void RankOrder::Grow(std::size_t block, int by) {
    // Climbs through the nodes that cover this block: with 8 blocks, block 2 updates nodes 3, 4
    // and 8.
    for (std::size_t i = block + 1; i < _tree.size(); i += i & (~i + 1))
        _tree[i] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(_tree[i]) + by);
    _size = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(_size) + by);
}

void RankOrder::Reindex() {
    _tree.assign(_blocks.size() + 1, 0);
    for (std::size_t i = 1; i < _tree.size(); ++i) {
        _tree[i] += _blocks[i - 1].size();
        const std::size_t parent = i + (i & (~i + 1));
        // Children have lower numbers than their parent, so _tree[i] is complete when passed up,
        // and one pass suffices.
        if (parent < _tree.size()) _tree[parent] += _tree[i];
    }
}

void RankOrder::Insert(const Entry& entry) {
    if (_blocks.empty()) {
        _blocks.push_back({entry});
        _size = 1;
        Reindex();
        return;
    }
    // An entry that ranks below everything held goes at the end of the last block.
    const std::size_t block = std::min(BlockOf(entry), _blocks.size() - 1);
    auto& entries = _blocks[block];
    entries.insert(std::lower_bound(entries.begin(), entries.end(), entry, Better), entry);
    if (entries.size() <= kLargest) {
        Grow(block, 1);
        return;
    }
    // At 1025 entries, 512 stay and 513 move to the new block.
    std::vector<Entry> upper(entries.begin() + kLargest / 2, entries.end());
    entries.resize(kLargest / 2);
    entries.shrink_to_fit();
    // May reallocate _blocks, so `entries` must not be used after this.
    _blocks.insert(_blocks.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(upper));
    ++_size;
    Reindex();
}

void RankOrder::Erase(const Entry& entry) {
    const std::size_t block = BlockOf(entry);
    if (block == _blocks.size()) return;
    auto& entries = _blocks[block];
    auto at = std::lower_bound(entries.begin(), entries.end(), entry, Better);
    if (at == entries.end() || !(*at == entry)) return;
    entries.erase(at);
    if (!entries.empty()) {
        Grow(block, -1);
        return;
    }
    _blocks.erase(_blocks.begin() + static_cast<std::ptrdiff_t>(block));
    --_size;
    Reindex();
}

std::size_t RankOrder::Above(const Entry& key) const {
    const std::size_t block = BlockOf(key);
    if (block == _blocks.size()) return _size;
    const auto& entries = _blocks[block];
    return EntriesBefore(block) +
           static_cast<std::size_t>(std::lower_bound(entries.begin(), entries.end(), key, Better) - entries.begin());
}

const RankOrder::Entry& RankOrder::At(std::size_t index) const {
    // Down the Fenwick tree: the last block whose entries before it number at most `index`.
    std::size_t block = 0;
    std::size_t step = 1;
    while (step * 2 < _tree.size()) step *= 2;
    for (; step > 0; step /= 2)
        if (block + step < _tree.size() && _tree[block + step] <= index) {
            block += step;
            // With blocks of 512, 512 and 100, index 600 skips the first block and becomes 88 in
            // the second.
            index -= _tree[block];
        }
    return _blocks[block][index];
}

}  // namespace server
