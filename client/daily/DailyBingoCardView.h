#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/base/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "protocol/Grid.h"

// One cell of the daily card: its number, the mark it holds and the animated mark of the ball
// just called on it.
class DailyBingoNumberView final : public engine::Component {
public:
    static constexpr int freeNumber = 99;

    engine::Color _highlightedTextColor{255, 255, 255, 255};
    engine::Color _normalColor{60, 60, 90, 255};
    engine::Text* numberText = nullptr;
    engine::Image* markImage = nullptr;
    engine::Handle<engine::GameObject> successMark, bingoMark;

    void Set(int number, int markType);
    void MarkEffect(int markType, int number);
    void RemoveMark();
};

// The day's 5 x 5 card as the server last sent it.
class DailyBingoCardView final : public engine::Component {
public:
    std::array<std::array<DailyBingoNumberView*, 5>, 5> numberViews{};

    // Every cell from the player data's grids.
    void Refresh();
    void MarkEffect(int type, int row, int column);
};

// Five slots for the day's first five bingos: done ones show their completed picture.
class DailyBingoRewardBoard final : public engine::Component {
public:
    std::array<engine::GameObject*, 5> defaultObjs{}, completeObjs{};
    void Refresh();
};
