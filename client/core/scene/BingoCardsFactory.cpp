/*
 * Makes the cards of a match from the start answer's records. Everything that can refuse the
 * request is checked first: the count, the match state, the records and the layout manager. Only
 * then are the cards instantiated and handed over together, so a false result means that no card
 * was made.
 */
#include "client/core/scene/BingoCardsFactory.h"

#include <vector>

#include <spdlog/spdlog.h>

#include "client/core/rules/models/CardNumbersRecord.h"
#include "client/core/scene/CoreSceneObjectsLocator.h"

namespace Tarsel::Code::Infrastructure::Core {

namespace {

// The records must make every card of the layout, or no card is made.
bool RecordsCanMake(const GameDataManager& match, int count) {
    const auto& info = match.gameStartInfo;
    if (!info) {
        spdlog::error("cards not created: no start answer");
        return false;
    }
    // Surplus records are accepted; only the first `count` are checked.
    if (static_cast<int>(info->bingo_data.size()) < count) {
        spdlog::error("cards not created: {} card records for {} cards", info->bingo_data.size(), count);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string why;
        // The grid is thrown away here; the call serves as a test and supplies the reason for the
        // log.
        if (!Models::CardNumbersRecord::ToGrid(info->bingo_data[i], &why)) {
            spdlog::error("cards not created: card record {}: {}", i, why);
            return false;
        }
    }
    return true;
}

}  // namespace

bool BingoCardsFactory::CreateAndLayout(Layout::BingoCardsLayout layout) {
    // The layout's value is the number of cards, which also picks the spawn position below: three
    // cards use spawn[2].
    int count = static_cast<int>(layout);
    if (count < 1 || count > 4) return false;
    if (!match) {
        spdlog::error("cards not created: the factory has no match state");
        return false;
    }
    if (!RecordsCanMake(*match, count)) return false;
    auto* layoutManager = CoreSceneObjectsLocator::Default().CardsLayoutManager();
    if (!layoutManager) {
        spdlog::error("cards not created: no layout manager in the scene");
        return false;
    }
    const engine::Vec2 spawn[] = {layoutManager->SingleCardLayoutPosition(), layoutManager->TwoCardsLayoutPosition(),
                                  layoutManager->ThreeCardsLayoutPosition(), layoutManager->FourCardsLayoutPosition()};

    // Reset after the last refusal and before the first card exists, so a refused call leaves the
    // sequence as it was.
    match->bingoCardGenerateSequece = 0;
    std::vector<engine::GameObject*> cards;
    for (int i = 0; i < count; ++i) {
        // The cards start without a parent, and the layout manager receives them once all are
        // made.
        engine::GameObject& card = engine::Instantiate(bingoCardTemplate, nullptr);
        card.GetTransform().SetAnchoredPosition(spawn[count - 1]);
        cards.push_back(&card);
    }
    switch (count) {
        case 1: layoutManager->LayoutOneCard(*cards[0]); break;
        case 2: layoutManager->LayoutTwoCards(*cards[0], *cards[1]); break;
        case 3: layoutManager->LayoutThreeCards(*cards[0], *cards[1], *cards[2]); break;
        // The range check above leaves only four for this branch.
        default: layoutManager->LayoutFourCards(*cards[0], *cards[1], *cards[2], *cards[3]); break;
    }
    return true;
}

}  // namespace Tarsel::Code::Infrastructure::Core
