/*
 * Plays a rank change in two steps that share the joined list and both ranks. Show must come
 * first: it builds the list and centres it on the old rank. Play then moves list and row to the
 * new rank.
 */
#include "client/result/RankMove.h"

#include <algorithm>
#include <cstdlib>

#include "client/result/RankMerge.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/base/Random.h"

void RankMove::Show(RankScroll& scroll, RankScrollItem& own, const PacketRankInfo& before, const PacketRankInfo& after,
                    std::string_view nickname) {
    own.GetGameObject().SetActive(true);
    _oldRank = before.my_rank;
    _newRank = after.my_rank;
    _list = RankMerge::Build(before, after, engine::Random::Shared());
    // Stands in when the old board has no row for the player: rank and nickname, with the score
    // left at its default.
    PacketRankInfoItem row;
    row.rank = before.my_rank;
    row.user_name = nickname;
    for (const auto& entry : before.ranking_list)
        if (entry.rank == before.my_rank) row = entry;
    own.SetRankInfoText(row);
    if (!_list) return;
    scroll.InitScroll(*_list);
    if (auto index = RankMerge::IndexOf(*_list, _oldRank)) scroll.MoveScrollByIndex(*index, false, 0);
}

float RankMove::Duration() const {
    // 12 ranks take 1.2 s, 2 ranks 0.5 s and 80 ranks 3 s.
    return std::max(0.5f, std::min(3.0f, static_cast<float>(std::abs(_oldRank - _newRank)) * 0.1f));
}

engine::Routine RankMove::Play(RankScroll& scroll, RankScrollItem& own) const {
    co_await engine::WaitTween{engine::Tweens::Scale(own.GetGameObject(), 1.1f, 0.3f)};
    const float duration = Duration();
    const auto index = _list ? RankMerge::IndexOf(*_list, _newRank) : std::nullopt;
    if (index) {
        // Both get the same duration, so row and list arrive together.
        scroll.MoveScrollByIndex(*index, true, duration);
        own.ChangeValueSmooth(duration, _newRank, (*_list)[*index].score);
    }
    co_await engine::WaitSeconds{duration};
}
