#pragma once
#include <optional>
#include <vector>

#include "engine/base/Random.h"
#include "protocol/PacketRankInfo.h"

// The rank list the result scrolls through: the board before the match, the board after it
// and filler rows for the ranks between them, padded with blank rows so both ends can centre.
struct RankMerge {
    static constexpr int blankRows = 7;
    static constexpr int maxFiller = 30;

    // None when either board has no rows: an empty window counts as no window.
    static std::optional<std::vector<PacketRankInfoItem>> Build(const PacketRankInfo& before,
                                                                const PacketRankInfo& after, engine::Random& random);
    // Position of the row holding `rank`, or none.
    static std::optional<int> IndexOf(const std::vector<PacketRankInfoItem>& list, int rank);
};
