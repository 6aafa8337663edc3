#pragma once
#include <string>

#include "client/match/FlyingEffectType.h"
#include "client/match/IdleEffectType.h"

namespace Tarsel::Code::Infrastructure::Views::Interfaces {

// What a card shows while its rules run; the card view draws it, tests may watch it.
// Cells are given by row and column.
class ICardPresenter {
public:
    virtual ~ICardPresenter() = default;
    // The daub mark: the number with the daub image, or the free-centre image for 76.
    virtual void ShowSuccessMark(int row, int column, int number) = 0;
    // Replaces the daub mark once the cell is part of a completed pattern.
    virtual void ShowBingoMark(int row, int column, int number) = 0;
    virtual void ShowFailText(int row, int column, const std::string& text) = 0;
    // The card's bingo burst Bingo1..Bingo5; clearShown gives back the bursts already shown.
    virtual void ShowBingoEffect(IdleEffectType kind, bool clearShown) = 0;
    virtual void ShowMarkedItemEffect(int row, int column, IdleEffectType kind) = 0;
    // From the gauge's item icon to the cell in flyingEffectDuringTime.
    virtual void ShowFlyingEffect(int row, int column, FlyingEffectType kind) = 0;
    virtual void ShowItem(int row, int column, IdleEffectType kind) = 0;
    virtual void RemoveItem(int row, int column) = 0;
    virtual void ShowEndMark(int row, int column) = 0;
    virtual void SetInputEnabled(bool enabled) = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Views::Interfaces
