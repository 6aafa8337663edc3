/*
 * Draws a window of rank rows around a fractional centre and counts a single row's numbers over
 * time. Callers set a target, and the Update methods advance it by frame time. Refill reuses the
 * same row objects for whichever items are in view.
 */
#include "client/result/RankScroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/match/GameUtils.h"
#include "engine/Time.h"

void RankScrollItem::SetRankInfoText(const PacketRankInfoItem& item) {
    // Stops a running count, which would otherwise overwrite the new row on the next frame.
    _counting = false;
    nameText->text = item.rank < 0 ? "" : item.user_name;
    Show(item.rank, item.score);
}

void RankScrollItem::Show(int rank, int score) {
    _rank = rank;
    _score = score;
    rankText->text = rank < 0 ? "" : std::to_string(rank);
    scoreText->text = rank < 0 ? "" : GameUtils::GetThousandCommaText(score);
}

// Starts from the values now shown, so a call during a count goes on without a jump. The floor on
// the duration prevents a division by zero in Update.
void RankScrollItem::ChangeValueSmooth(float duration, int rank, int score) {
    _fromRank = _rank;
    _fromScore = _score;
    _toRank = rank;
    _toScore = score;
    _duration = std::max(duration, 0.001f);
    _elapsed = 0;
    _counting = true;
}

void RankScrollItem::Update() {
    if (!_counting) return;
    _elapsed += engine::Time::DeltaTime();
    const float f = std::min(1.0f, _elapsed / _duration);
    const int rank = _fromRank + static_cast<int>(std::lround((_toRank - _fromRank) * f));
    const int score = _fromScore + static_cast<int>(std::lround((_toScore - _fromScore) * f));
    const bool done = f >= 1;
    Show(done ? _toRank : rank, done ? _toScore : score);
    _counting = !done;
}

void RankScroll::InitScroll(std::vector<PacketRankInfoItem> list) {
    _items = std::move(list);
    _centre = 0;
    _moving = false;
    Refill();
}

void RankScroll::MoveScrollByIndex(int index, bool animate, float duration) {
    if (!animate || duration <= 0) {
        _centre = static_cast<float>(index);
        _moving = false;
        Refill();
        return;
    }
    _from = _centre;
    _to = static_cast<float>(index);
    _duration = duration;
    _elapsed = 0;
    _moving = true;
}

void RankScroll::Update() {
    if (!_moving) return;
    _elapsed += engine::Time::DeltaTime();
    const float f = std::min(1.0f, _elapsed / _duration);
    // Eases in and out: a quarter of the time covers about 0.16 of the way, half the time exactly
    // half.
    const float eased = f * f * (3 - 2 * f);
    _centre = _from + (_to - _from) * eased;
    _moving = f < 1;
    Refill();
}

void RankScroll::Refill() {
    const int half = static_cast<int>(rows.size()) / 2;
    // With 7 rows and a centre of 10.25, the top item is 7 and the shift 16, so item 10 sits 16
    // above the middle. Rows past either end of the list are switched off.
    const int top = static_cast<int>(std::floor(_centre)) - half;
    const float shift = (_centre - std::floor(_centre)) * rowHeight;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int index = top + static_cast<int>(i);
        auto& row = *rows[i];
        const bool shown = index >= 0 && index < static_cast<int>(_items.size());
        row.GetGameObject().SetActive(shown);
        if (!shown) continue;
        row.SetRankInfoText(_items[index]);
        row.GetGameObject().GetTransform().SetAnchoredPosition({0, (half - static_cast<float>(i)) * rowHeight + shift});
    }
}
