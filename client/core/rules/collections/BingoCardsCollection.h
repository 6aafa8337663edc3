#pragma once
#include <vector>

#include "client/core/rules/collections/Interfaces/IBingoCardsCollection.h"
#include "client/core/rules/generators/Interfaces/IRandomSource.h"
#include "client/match/GameDataManager.h"

namespace Tarsel::Code::Infrastructure::Collections {

// The one to four cards of a match, in creation order, with that match's state. The match
// scene's collection is the process-wide Default(), attached to the scene's state when the
// scene is built and emptied when it ends.
class BingoCardsCollection final : public Interfaces::IBingoCardsCollection {
public:
    // Draws use the shared random source unless one is given.
    explicit BingoCardsCollection(GameDataManager& match);
    BingoCardsCollection(GameDataManager& match, Generators::Interfaces::IRandomSource& random);

    static BingoCardsCollection& Default();
    void Attach(GameDataManager& match) { _match = &match; }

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
    const Card& At(int index) const { return *_bingoCards[index]; }

private:
    BingoCardsCollection();
    // Fails loudly when used before a match is attached.
    GameDataManager& Match() const;

    using CandidatesOf = std::vector<int> (Card::*)() const;
    std::vector<int> DrawNumbersFromEachCard(int eachCount, CandidatesOf candidatesOf);

    GameDataManager* _match = nullptr;
    Generators::Interfaces::IRandomSource& _random;
    std::vector<Card*> _bingoCards;
};

}  // namespace Tarsel::Code::Infrastructure::Collections
