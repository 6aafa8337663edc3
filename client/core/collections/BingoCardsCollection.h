/*
 * Declares the list of cards in play, through which other rules ask about a number or act on the
 * cards as a group. It keeps plain pointers to cards made elsewhere, and the random source by
 * reference, so both have to outlive their use here.
 */
#pragma once
#include <vector>

#include "client/core/collections/Interfaces/IBingoCardsCollection.h"
#include "client/core/generators/Interfaces/IRandomSource.h"

namespace Tarsel::Code::Infrastructure::Collections {

// The one to four cards of the running match, in creation order. Process-wide through
// Default(); emptied when the match scene ends.
class BingoCardsCollection final : public Interfaces::IBingoCardsCollection {
public:
    // Draws use the shared random source unless one is given.
    BingoCardsCollection();
    explicit BingoCardsCollection(Generators::Interfaces::IRandomSource& random);

    static BingoCardsCollection& Default();

    void AddCard(Card& card) override;
    void RemoveCard(const Card& card) override;
    void ClearCollection() override;
    void DisableAllCards() override;
    void EnableAllCards() override;
    int GetAllBingoCount() const override;
    bool IsAllMarked(int number) const override;
    int GetMarkedCount(int number) const override;
    std::vector<int> GetUnmarkedNumbers() const override;
    std::vector<int> DrawUnmarkedNumberFormEachCard(int eachCount) override;
    std::vector<int> DrawUnOccupiedNumberFormEachCard(int eachCount) override;
    std::vector<std::optional<BingoUIData>> GetBingoUIIDatas() const override;
    void ShowRemainsAllBingoCards(const std::vector<int>& remains) override;
    void PutItem(int itemIndex, const std::vector<int>& numbers) override;

    int Count() const { return static_cast<int>(_bingoCards.size()); }
    // The index is not checked: it must be from 0 to Count() - 1, and an empty collection has no
    // valid one.
    const Card& At(int index) const { return *_bingoCards[index]; }

private:
    using CandidatesOf = std::vector<int> (Card::*)() const;
    // The candidates come from whichever Card method is passed in, so one drawing routine can
    // serve different lists of numbers.
    std::vector<int> DrawNumbersFromEachCard(int eachCount, CandidatesOf candidatesOf);

    Generators::Interfaces::IRandomSource& _random;
    // Not owned. A card must be removed, or the collection cleared, before that card is destroyed.
    std::vector<Card*> _bingoCards;
};

}  // namespace Tarsel::Code::Infrastructure::Collections
