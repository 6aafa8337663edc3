#pragma once
#include <array>
#include <vector>

#include "client/core/rules/models/BingoUIData.h"

namespace Tarsel::Code::Infrastructure::Views::Interfaces {

// What the rest of the match uses of one card.
class IBingoCardViewController {
public:
    virtual ~IBingoCardViewController() = default;

    virtual int BingoCount() const = 0;
    virtual int InstantWinCount() const = 0;
    virtual void DisableCard() = 0;
    virtual void EnableCard() = 0;
    // The card has a cell with this number and that cell is daubed.
    virtual bool IsMarked(int number) const = 0;
    virtual std::array<BingoUIDataItem, 25> GetBingoUIIDataItems() const = 0;
    virtual BingoUIDataResult GetBingoUIIDataResult() const = 0;
    // Undaubed cells with no item on them or on its way to them, row by row.
    virtual std::vector<int> GetItemUnoccupiedNumbers() const = 0;
    // Undaubed cells (with or without an item), row by row.
    virtual std::vector<int> GetUnmarkedNumbers() const = 0;
    virtual void ShowRemains(const std::vector<int>& remains) = 0;
    virtual void MarkForce(const std::vector<int>& numbers) = 0;
    virtual bool PutItem(int itemIndex, const std::vector<int>& numbers) = 0;
    // The number is among GetUnmarkedNumbers(), asked without building the list.
    virtual bool HasUnmarkedNumber(int number) const = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Views::Interfaces
