#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "client/result/RankScroll.h"
#include "engine/Routine.h"
#include "protocol/PacketRankInfo.h"

// The player's row moving from the board before a change to the board after it: the list is
// the two windows joined, the row over it counts from the old rank to the new one while the
// list scrolls under it. Shared by the result show and the rank-change popup.
class RankMove {
public:
    // Fills `scroll` with the joined boards centred on the old rank and shows the player's old
    // row in `own`. Without a list on either board the list stays as it was.
    void Show(RankScroll& scroll, RankScrollItem& own, const PacketRankInfo& before, const PacketRankInfo& after,
              std::string_view nickname);
    // Grows the row, then scrolls and counts to the new rank; the row stays grown.
    engine::Routine Play(RankScroll& scroll, RankScrollItem& own) const;
    // 0.1 s a rank, between 0.5 s and 3 s.
    float Duration() const;

private:
    std::optional<std::vector<PacketRankInfoItem>> _list;
    int _oldRank = 0, _newRank = 0;
};
