#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "client/core/rules/Interfaces/IBingoCardViewController.h"
#include "client/core/rules/Interfaces/ICardPresenter.h"
#include "client/core/rules/Interfaces/IGeneratedNumbersManager.h"
#include "client/core/rules/Interfaces/IScheduler.h"
#include "client/core/rules/collections/Interfaces/IBingoCardsCollection.h"
#include "client/core/rules/events/handlers/CardNumberFailedEventHandler.h"
#include "client/core/rules/events/handlers/CardNumberMarkedEventHandler.h"
#include "client/core/rules/models/CardNumberModel.h"
#include "client/core/rules/models/DaubResult.h"
#include "client/core/rules/models/NumberGrid.h"
#include "client/match/GameDataManager.h"
#include "protocol/BingoLines.h"

namespace Tarsel::Code::Infrastructure::Models {

// What a card needs around it. The presenter may be absent (rules without a screen).
struct CardServices {
    GameDataManager& match;
    Core::Interfaces::IGeneratedNumbersManager& board;
    Collections::Interfaces::IBingoCardsCollection& collection;
    Core::Interfaces::IScheduler& scheduler;
    Views::Interfaces::ICardPresenter* presenter = nullptr;
};

// The rules of one card: daubs, experience, items on cells, the 13 patterns, the end marks.
// It registers with the collection when built (and leaves it when destroyed) and daubs its
// free centre on the next update.
class BingoCardModel final : public Views::Interfaces::IBingoCardViewController {
public:
    static constexpr int UnmarkedNumber = -1;
    static constexpr int RowsCount = 5;
    static constexpr int ColumnsCount = 5;
    static constexpr int PatternsCount = protocol::kLineCount;

    BingoCardModel(const NumberGrid& numbers, int generatedCardIndex, CardServices services);
    ~BingoCardModel() override;
    BingoCardModel(const BingoCardModel&) = delete;
    BingoCardModel& operator=(const BingoCardModel&) = delete;

    // A touch on the cell [row][column].
    DaubResult Clicked(int row, int column);

    int BingoCount() const override { return _bingoCount; }
    int InstantWinCount() const override { return _instantWinCount; }
    void DisableCard() override;
    void EnableCard() override;
    bool IsMarked(int number) const override;
    std::array<BingoUIDataItem, 25> GetBingoUIIDataItems() const override;
    BingoUIDataResult GetBingoUIIDataResult() const override;
    std::vector<int> GetItemUnoccupiedNumbers() const override;
    std::vector<int> GetUnmarkedNumbers() const override;
    void ShowRemains(const std::vector<int>& remains) override;
    void MarkForce(const std::vector<int>& numbers) override;
    bool PutItem(int itemIndex, const std::vector<int>& numbers) override;
    bool HasUnmarkedNumber(int number) const override;

    const CardNumberModel& Cell(int row, int column) const { return _cells[row * ColumnsCount + column]; }
    const CardNumberModel* GetCardNumberViewAsValue(int value) const;
    int GetMarkingCount() const;
    // Each complete pattern as its numbers, in the order rows, columns, the two diagonals,
    // the corners; empty when there is none.
    std::vector<std::vector<int>> CheckForBingo() const;
    // protocol::LineBit(line) set for each complete line.
    std::uint16_t CompletePatterns() const;

    int CardExp() const { return _cardExp; }
    int CardPuzzle() const { return _cardPuzzle; }
    int GeneratedCardIndex() const { return _generatedCardIndex; }

    // Further listeners of every cell's daub and failed daub (the power-up gauge); they run
    // after the card's own handling.
    Events::Handlers::CardNumberMarkedEventHandler numberMarked;
    Events::Handlers::CardNumberFailedEventHandler numberFailed;

private:
    int IndexOf(int number) const;
    void FailMark(int index);
    void MarkForceCell(int index, bool withFlyingEff);
    bool PutItemCell(int index, int itemIndex);
    void LandItem(int index, int itemIndex);
    void Mark(int index, int gaugeUp, bool byItem);
    void OnNumberMarked(int index, const Events::Args::CardNumberMarkedEventArgs& args, bool byItem);
    void OnNumberFailed();
    void OnBingoButtonPressed();
    void ShowBingoEffect(bool clearShown);

    CardServices _services;
    int _generatedCardIndex;
    std::array<CardNumberModel, 25> _cells{};
    std::array<int, 25> _markedNumbersMap{};  // the number once daubed, else UnmarkedNumber
    int _cardExp = 0;
    int _cardPuzzle = 0;
    int _bingoCount = 0;
    int _instantWinCount = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Models
