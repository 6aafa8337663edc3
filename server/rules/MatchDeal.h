#pragma once
// What a match opens with: the player's cards and the simulated room around them.
#include <vector>

#include "server/rules/CardDeal.h"

namespace server::rules {

struct Range {
    int min = 0;
    int max = 0;
};

// The option table's ranges for the room figures.
struct RoomRanges {
    Range players;         // players shown in the room
    Range cardsPerPlayer;  // each simulated player plays this many cards
    Range remainBingo;     // bingos left to be won at the start
    Range reduceStart;     // uncalled balls at which the end countdown begins
};

struct MatchDeal {
    std::vector<Card> cards;
    int countPlayer = 0;
    int countCard = 0;
    int countRemainBingo = 0;
    int reduceStart = 0;
};

inline constexpr int kMinCards = 1;
inline constexpr int kMaxCards = 4;

// cardCount must be 1 to 4 (the caller refuses anything else).
MatchDeal DealMatch(int cardCount, const RoomRanges& ranges, Random& rng);

}  // namespace server::rules
