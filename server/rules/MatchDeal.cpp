/*
 * Deals the player's cards, then draws the room figures; all draws share one engine, so changing
 * their order changes what a seed replays.
 */
#include "server/rules/MatchDeal.h"

#include <algorithm>

namespace server::rules {

namespace {

int Draw(Random& rng, Range range) {
    // A range whose max is below its min yields min.
    return static_cast<int>(UniformInt(rng, range.min, std::max(range.min, range.max)));
}

}  // namespace

MatchDeal DealMatch(int cardCount, const RoomRanges& ranges, Random& rng) {
    MatchDeal deal;
    for (int i = 0; i < cardCount; ++i) deal.cards.push_back(DealCard(rng));
    deal.countPlayer = Draw(rng, ranges.players);
    // The room counts the player's own cards too.
    deal.countCard = cardCount;
    // Starts at 1 because the player is one of countPlayer.
    for (int p = 1; p < deal.countPlayer; ++p) deal.countCard += Draw(rng, ranges.cardsPerPlayer);
    deal.countRemainBingo = Draw(rng, ranges.remainBingo);
    deal.reduceStart = std::clamp(Draw(rng, ranges.reduceStart), 0, kBallCount);
    return deal;
}

}  // namespace server::rules
