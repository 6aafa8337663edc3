#pragma once
#include <array>
#include <functional>
#include <vector>

#include "client/core/rules/Interfaces/IGeneratedNumbersManager.h"
#include "client/core/rules/collections/Interfaces/IBingoCardsCollection.h"

namespace Tarsel::Code::Infrastructure::Core {

enum class BoardCellColor { Idle, Called, Green, Red };

// The 75-number board (and the centre value 76) as rules: which numbers were called, which
// are green because every card holding them daubed them, which were coloured red at the end.
class CalledNumbersBoard final : public Interfaces::IGeneratedNumbersManager {
public:
    explicit CalledNumbersBoard(Collections::Interfaces::IBingoCardsCollection& collection);

    // A called ball. A number already green (daubed by a power-up before its call) stays green.
    void OnBallCalled(int number);

    bool CheckIfNumberWasGenerated(int number) const override;
    void Mark(int ballNumber) override;
    std::vector<int> GetNotMarkedButGeneratedBallNumber() const override;
    void MakeColorRed(const std::vector<int>& numbers) override;

    BoardCellColor ColorOf(int number) const;
    bool IsGreen(int number) const;

    // Told of every colour change, for the board's cells on screen.
    std::function<void(int number, BoardCellColor color)> colorChanged;

private:
    struct Cell {
        bool generated = false;
        bool marked = false;
        BoardCellColor color = BoardCellColor::Idle;
    };
    Cell* Find(int number);
    const Cell* Find(int number) const;
    void Paint(int number, Cell& cell, BoardCellColor color);

    Collections::Interfaces::IBingoCardsCollection& _collection;
    std::array<Cell, 76> _cells{};  // entry i for number i + 1; entry 75 is the centre 76
};

}  // namespace Tarsel::Code::Infrastructure::Core
