#pragma once
// The pieces of the popups around a match that other screens show too: reward icons and the
// rank list with the player's own row over it.
#include <vector>

#include "client/result/RankScroll.h"
#include "client/result/RewardItemIcon.h"
#include "client/ui/UiBuild.h"

namespace ui {

inline constexpr engine::Color ink{60, 60, 90, 255};
inline constexpr engine::Color blue{59, 98, 217, 255};

// `count` reward slots in a row from `first`, `step` apart.
std::vector<RewardItemIcon*> AddIcons(engine::GameObject& parent, int count, engine::Vec2 first, float step);
// A framed list of `rows` rank rows.
RankScroll& AddRankScroll(engine::GameObject& parent, const Place& place, int rows);
// The player's own row, drawn over a rank list.
RankScrollItem& AddOwnRow(engine::GameObject& parent, const Place& place);

}  // namespace ui
