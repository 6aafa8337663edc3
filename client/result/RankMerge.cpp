/*
 * Joins two rank windows into one ascending list and bridges the ranks between them with made-up
 * rows. Build fills and sorts the list, then pads it. IndexOf gives positions with the padding
 * counted in.
 */
#include "client/result/RankMerge.h"

#include <algorithm>
#include <string>

std::optional<std::vector<PacketRankInfoItem>> RankMerge::Build(const PacketRankInfo& before,
                                                                const PacketRankInfo& after, engine::Random& random) {
    const auto& oldRows = before.ranking_list;
    const auto& newRows = after.ranking_list;
    if (oldRows.empty() || newRows.empty()) return std::nullopt;
    std::vector<PacketRankInfoItem> list = newRows;
    // On an overlap the new board wins: with new ranks 50 to 60, old row 58 is dropped and 61
    // kept. Both boards must come sorted by rank.
    const int first = newRows.front().rank, last = newRows.back().rank;
    for (const auto& row : oldRows)
        if (row.rank < first || row.rank > last) list.push_back(row);

    const bool movedUp = after.my_rank < before.my_rank;
    const PacketRankInfoItem& from = movedUp ? oldRows.front() : newRows.front();
    const PacketRankInfoItem& to = movedUp ? newRows.back() : oldRows.back();
    const float start = static_cast<float>(from.rank - 1), end = static_cast<float>(to.rank + 1);
    const float startScore = static_cast<float>(from.score), endScore = static_cast<float>(to.score);
    // Old ranks 100 to 110 and new 50 to 60 give 99 - 61 = 38, capped to 30, so the steps exceed
    // one rank and 98 is skipped. Touching windows give -1 and no filler.
    const int count = std::min(maxFiller, static_cast<int>(start - end));
    auto filler = [&random](int rank, int score) {
        PacketRankInfoItem row;
        row.rank = rank;
        row.score = score;
        row.user_name = "guest_" + std::to_string(random.Range(1000, 10000));
        return row;
    };
    if (count >= 1) {
        for (int i = 0; i <= count; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(count);
            list.push_back(filler(static_cast<int>(start + (end - start) * f),
                                  static_cast<int>(startScore + (endScore - startScore) * f)));
        }
    } else if (count == 0) {
        // One missing rank has its own branch, as the loop would divide by zero.
        list.push_back(filler(static_cast<int>(start), from.score));
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
    // Added after the sort, which would move all the -1 rows to the front.
    PacketRankInfoItem blank;
    blank.rank = -1;
    list.insert(list.begin(), blankRows, blank);
    list.insert(list.end(), blankRows, blank);
    return list;
}

std::optional<int> RankMerge::IndexOf(const std::vector<PacketRankInfoItem>& list, int rank) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].rank == rank) return static_cast<int>(i);
    return std::nullopt;
}
