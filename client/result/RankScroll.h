#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "protocol/PacketRankInfo.h"

// One rank row: rank, name and score; a blank row (rank -1) shows nothing. The player's own
// row can count its rank and score smoothly to new values.
class RankScrollItem final : public engine::Component {
public:
    engine::Text* rankText = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* scoreText = nullptr;

    void SetRankInfoText(const PacketRankInfoItem& item);
    void ChangeValueSmooth(float duration, int rank, int score);
    int ShownRank() const { return _rank; }

protected:
    void Update() override;

private:
    void Show(int rank, int score);

    int _rank = 0, _score = 0;
    int _fromRank = 0, _fromScore = 0, _toRank = 0, _toScore = 0;
    float _duration = 0, _elapsed = 0;
    bool _counting = false;
};

// A short list of rank rows around a centred index, scrolled by index. It keeps only the rows
// it shows and refills them as the centre moves.
class RankScroll final : public engine::Component {
public:
    static constexpr float rowHeight = 64;
    std::vector<RankScrollItem*> rows;  // the visible rows, top to bottom, made by the template
    bool scrollEnabled = true;

    void InitScroll(std::vector<PacketRankInfoItem> list);
    // Centres the row at `index`, at once or over `duration` seconds.
    void MoveScrollByIndex(int index, bool animate, float duration);
    const std::vector<PacketRankInfoItem>& Items() const { return _items; }
    float Centre() const { return _centre; }

protected:
    void Update() override;

private:
    void Refill();

    std::vector<PacketRankInfoItem> _items;
    float _centre = 0, _from = 0, _to = 0, _duration = 0, _elapsed = 0;
    bool _moving = false;
};
