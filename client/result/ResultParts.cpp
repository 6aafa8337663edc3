/*
 * Builds child objects, attaches the icon and rank-row components to them, and hands back pointers
 * or references to those components. The caller only borrows them; the engine objects hold them.
 * Texts start empty and are filled later through the fields wired here.
 */
#include "client/result/ResultParts.h"

#include <string>

namespace ui {

std::vector<RewardItemIcon*> AddIcons(engine::GameObject& parent, int count, engine::Vec2 first, float step) {
    std::vector<RewardItemIcon*> icons;
    for (int k = 0; k < count; ++k) {
        // Slot k sits at first.x + step * k: with first.x = -195 and step 130, four slots land at
        // -195, -65, 65 and 195, centred on the parent.
        auto& slot = AddImage(parent, "Reward" + std::to_string(k + 1), "itemEmptySpr",
                              {{0.5f, 0.5f}, {first.x + step * k, first.y}, {110, 110}});
        auto& icon = slot.GetGameObject().AddComponent<RewardItemIcon>();
        icon.imageItem = &AddImage(slot.GetGameObject(), "Image", "coin", {{0.5f, 0.5f}, {0, 8}, {80, 80}});
        icon.textCount = &AddText(slot.GetGameObject(), "Count", "", {{0.5f, 0}, {0, -12}, {130, 40}}, 28, ink);
        icons.push_back(&icon);
    }
    return icons;
}

RankScroll& AddRankScroll(engine::GameObject& parent, const Place& place, int rows) {
    auto& frame = AddImage(parent, "RankScroll", "card_frame", place);
    auto& scroll = frame.GetGameObject().AddComponent<RankScroll>();
    for (int i = 0; i < rows; ++i) {
        auto& row = frame.GetGameObject().AddChild("Row" + std::to_string(i));
        // The rows all start at the frame's centre, so they overlap until something moves them.
        // Their height is 4 short of rowHeight, which leaves a gap at that spacing.
        Put(row, {{0.5f, 0.5f}, {0, 0}, {place.size.x - 20, RankScroll::rowHeight - 4}});
        auto& item = row.AddComponent<RankScrollItem>();
        item.rankText = &AddText(row, "Rank", "", {{0, 0.5f}, {50, 0}, {90, 50}}, 28, blue);
        item.nameText = &AddText(row, "Name", "", {{0.5f, 0.5f}, {-20, 0}, {260, 50}}, 26, ink);
        item.scoreText = &AddText(row, "Score", "", {{1, 0.5f}, {-80, 0}, {150, 50}}, 26, ink);
        scroll.rows.push_back(&item);
    }
    return scroll;
}

RankScrollItem& AddOwnRow(engine::GameObject& parent, const Place& place) {
    auto& bg = AddImage(parent, "MyRankRow", "button_yellow", place);
    auto& row = bg.GetGameObject();
    auto& item = row.AddComponent<RankScrollItem>();
    // Uses the same column offsets as the rows in AddRankScroll; change both together.
    item.rankText = &AddText(row, "Rank", "", {{0, 0.5f}, {50, 0}, {90, 50}}, 30);
    item.nameText = &AddText(row, "Name", "", {{0.5f, 0.5f}, {-20, 0}, {260, 50}}, 28);
    item.scoreText = &AddText(row, "Score", "", {{1, 0.5f}, {-80, 0}, {150, 50}}, 28);
    return item;
}

}  // namespace ui
