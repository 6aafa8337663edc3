#pragma once
// The settlement check: a match's tally must be one that its dealt cards, its duration and the
// player's power-up stock could have produced. A tally outside these bounds is refused whole.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "server/rules/CardDeal.h"

namespace server::rules {

// What the server remembers of an open match.
struct OpenMatch {
    std::vector<Card> cards;            // as dealt, 1 to 4
    std::map<int, std::int64_t> stock;  // power-up id -> count held when the match opened
    std::chrono::system_clock::time_point startedAt;
};

// The client's game_end tally, as sent.
struct Tally {
    std::int64_t score = 0;
    std::int64_t countBingo = 0;
    std::int64_t countRemainTurn = 0;
    std::int64_t countMarking = 0;
    std::vector<std::int64_t> itemIndexList;
    bool isDoubleXp = false;
    bool isDoubleCoin = false;
    std::int64_t addCoin = 0;
    std::vector<std::int64_t> partNoArray;
};

// Facts from the tables and the player's state that bound the tally.
struct TallyContext {
    double ballSeconds = 7.0;         // seconds between called balls; 0 leaves only the 75-ball bound
    int itemKinds = 7;                // power-up ids are 1 to itemKinds
    int countBonus = 0;               // experience cells of the puzzle played for
    int maxPuzzle = 16;               // pieces of that puzzle
    std::vector<int> unlockedPieces;  // pieces of it the player already holds
};

enum class TallyFault {
    NegativeCount = 1,
    UnknownItem,
    ItemBeyondStock,
    DoubleWithoutItem,
    TooManyMarks,
    TooManyBingos,
    CoinsBeyondItems,
    ScoreBeyondDaubs,
    BadPuzzlePiece,
    TooManyPieces,
    RemainTurnOutOfRange,
};

// Balls the match can have called by `now`: one every ballSeconds, at most 75.
int MaxCalls(const OpenMatch& match, double ballSeconds, std::chrono::system_clock::time_point now);

// Most numbers one item draw of `eachCount` a card picks over `cards` cards.
int DrawNumbers(int cards, int eachCount);

// Why the tally is impossible, or none when it is possible.
std::optional<TallyFault> CheckTally(const OpenMatch& match, const Tally& tally, const TallyContext& context,
                                     std::chrono::system_clock::time_point now);

}  // namespace server::rules
