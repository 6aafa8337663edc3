#pragma once
#include <optional>
#include <vector>

#include "client/core/rules/Interfaces/IBingoCardViewController.h"
#include "client/core/rules/models/BingoUIData.h"

namespace Tarsel::Code::Infrastructure::Collections::Interfaces {

// The cards of the running match and every question that spans them.
class IBingoCardsCollection {
public:
    using Card = Views::Interfaces::IBingoCardViewController;
    virtual ~IBingoCardsCollection() = default;

    virtual void AddCard(Card& card) = 0;
    // A card leaving before the collection is cleared (its scene object destroyed).
    virtual void RemoveCard(const Card& card) = 0;
    virtual void ClearCollection() = 0;
    virtual void DisableAllCards() = 0;
    virtual void EnableAllCards() = 0;
    virtual int GetAllBingoCount() const = 0;
    virtual bool IsAllMarked(int number) const = 0;
    virtual int GetMarkedCount(int number) const = 0;
    virtual std::vector<int> GetUnmarkedNumbers() const = 0;
    virtual std::vector<int> DrawUnmarkedNumberFormEachCard(int eachCount) = 0;
    virtual std::vector<int> DrawUnOccupiedNumberFormEachCard(int eachCount) = 0;
    // One entry per card of the layout; entries past the cards stay empty.
    virtual std::vector<std::optional<BingoUIData>> GetBingoUIIDatas() const = 0;
    virtual void ShowRemainsAllBingoCards(const std::vector<int>& remains) = 0;
    virtual void PutItem(int itemIndex, const std::vector<int>& numbers) = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Collections::Interfaces
