#include "client/core/rules/collections/BingoCardsCollection.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "client/core/rules/SoundPlayer.h"
#include "client/core/rules/generators/SeededRandomSource.h"

namespace Tarsel::Code::Infrastructure::Collections {

namespace {

bool Contains(const std::vector<int>& numbers, int number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

}  // namespace

BingoCardsCollection::BingoCardsCollection() : _random(Generators::SeededRandomSource::Shared()) {}

BingoCardsCollection::BingoCardsCollection(GameDataManager& match)
    : _match(&match), _random(Generators::SeededRandomSource::Shared()) {}

BingoCardsCollection::BingoCardsCollection(GameDataManager& match, Generators::Interfaces::IRandomSource& random)
    : _match(&match), _random(random) {}

GameDataManager& BingoCardsCollection::Match() const {
    if (!_match) throw std::logic_error("the cards collection is used before a match is attached");
    return *_match;
}

BingoCardsCollection& BingoCardsCollection::Default() {
    static BingoCardsCollection instance;
    return instance;
}

void BingoCardsCollection::AddCard(Card& card) { _bingoCards.push_back(&card); }

void BingoCardsCollection::RemoveCard(const Card& card) { std::erase(_bingoCards, &card); }

void BingoCardsCollection::ClearCollection() { _bingoCards.clear(); }

void BingoCardsCollection::DisableAllCards() {
    for (Card* card : _bingoCards) card->DisableCard();
}

void BingoCardsCollection::EnableAllCards() {
    for (Card* card : _bingoCards) card->EnableCard();
}

int BingoCardsCollection::GetAllBingoCount() const {
    int count = 0;
    for (const Card* card : _bingoCards) count += card->BingoCount() + card->InstantWinCount();
    return count;
}

// "Undaubed" is the card's own record of daubs and "daubed" its cell's flag: the board asks
// from inside a daub, after the cell is flagged but before the card has recorded it, so the
// daubing card passes and only the other cards decide.
bool BingoCardsCollection::IsAllMarked(int number) const {
    bool all = true;
    for (const Card* card : _bingoCards)
        if (card->HasUnmarkedNumber(number)) all = all && card->IsMarked(number);
    return all;
}

int BingoCardsCollection::GetMarkedCount(int number) const {
    int count = 0;
    for (const Card* card : _bingoCards)
        if (card->IsMarked(number)) ++count;
    return count;
}

std::vector<int> BingoCardsCollection::GetUnmarkedNumbers() const {
    std::vector<int> numbers;
    for (const Card* card : _bingoCards)
        for (int number : card->GetUnmarkedNumbers())
            if (!Contains(numbers, number)) numbers.push_back(number);
    return numbers;
}

std::vector<int> BingoCardsCollection::DrawUnmarkedNumberFormEachCard(int eachCount) {
    return DrawNumbersFromEachCard(eachCount, &Card::GetUnmarkedNumbers);
}

std::vector<int> BingoCardsCollection::DrawUnOccupiedNumberFormEachCard(int eachCount) {
    return DrawNumbersFromEachCard(eachCount, &Card::GetItemUnoccupiedNumbers);
}

// Per card, at most one number from each tier of spread (how many cards offer the number),
// lowest tiers first, until eachCount numbers; a card already reached by an earlier number is
// skipped, and the draw stops once eachCount x 4 card cells are reached.
std::vector<int> BingoCardsCollection::DrawNumbersFromEachCard(int eachCount, CandidatesOf candidatesOf) {
    std::vector<std::vector<int>> candidates;
    for (const Card* card : _bingoCards) candidates.push_back((card->*candidatesOf)());
    auto spreadOf = [&](int number) {
        int spread = 0;
        for (const auto& list : candidates)
            if (Contains(list, number)) ++spread;
        return spread;
    };

    std::vector<int> result;
    int placementCount = 0;
    for (const auto& cardCandidates : candidates) {
        if (placementCount >= eachCount * 4) break;
        if (cardCandidates.empty()) continue;
        if (std::any_of(cardCandidates.begin(), cardCandidates.end(), [&](int n) { return Contains(result, n); }))
            continue;
        std::array<std::vector<int>, 4> tiers;
        for (int number : cardCandidates) {
            int spread = spreadOf(number);
            if (spread >= 1 && spread <= 4) tiers[spread - 1].push_back(number);
        }
        int picks = 0;
        for (int tier = 0; tier < 4; ++tier) {
            if (eachCount >= 1 && !tiers[tier].empty()) {
                int index = _random.Range(0, static_cast<int>(tiers[tier].size()));
                result.push_back(tiers[tier][index]);
                tiers[tier].erase(tiers[tier].begin() + index);
                placementCount += tier + 1;
                ++picks;
            }
            if (picks >= eachCount) break;
        }
    }
    return result;
}

std::vector<std::optional<BingoUIData>> BingoCardsCollection::GetBingoUIIDatas() const {
    int layoutCount = static_cast<int>(Match().bingoCardsLayout);
    // An undefined layout has no card count: the result holds exactly the cards there are,
    // and a layout smaller than the cards never drops one.
    std::size_t size = layoutCount >= 1 && layoutCount <= 4 ? std::max<std::size_t>(layoutCount, _bingoCards.size())
                                                            : _bingoCards.size();
    std::vector<std::optional<BingoUIData>> datas(size);
    for (std::size_t i = 0; i < _bingoCards.size(); ++i)
        datas[i] = BingoUIData{_bingoCards[i]->GetBingoUIIDataItems(), _bingoCards[i]->GetBingoUIIDataResult()};
    return datas;
}

void BingoCardsCollection::ShowRemainsAllBingoCards(const std::vector<int>& remains) {
    for (Card* card : _bingoCards) card->ShowRemains(remains);
}

void BingoCardsCollection::PutItem(int itemIndex, const std::vector<int>& numbers) {
    Match().markByItem = true;
    bool took = false;
    for (Card* card : _bingoCards)
        if (card->PutItem(itemIndex, numbers)) took = true;
    if (took) Core::SoundPlayer::Current().PlaySfx("bt_ingame_item_setting");
}

}  // namespace Tarsel::Code::Infrastructure::Collections
