#include "server/rules/TallyCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "protocol/WireNumbers.h"
#include "server/rules/CardDeal.h"
#include "server/rules/Lines.h"

namespace server::rules {

namespace {

constexpr int kCellsPerCard = kCardSize * kCardSize;
constexpr std::int64_t kCoinsPerMoneySquare = 3;

// Bonus a daub can earn for a number already daubed on other cards: +25, +50, +99 on the
// second, third and fourth card; the bound takes the largest the card count allows.
std::int64_t SharedDaubBonus(int cards) {
    static constexpr std::int64_t bonus[] = {0, 0, 25, 50, 99};
    return bonus[std::clamp(cards, 0, 4)];
}

// Most experience one card can earn from `marks` marked cells: the n-th mark earns n (the
// centre, the first mark, earns nothing), plus the shared-number bonus on every daub.
std::int64_t CardExpBound(int marks, int cards) {
    if (marks <= 1) return 0;
    std::int64_t k = marks;
    return k * (k + 1) / 2 - 1 + (k - 1) * SharedDaubBonus(cards);
}

// Best sum of perCard(k) over `cards` cards holding `marks` marks together, each at most `cap`.
std::int64_t BestSpread(int cards, int marks, int cap, const std::function<std::int64_t(int)>& perCard) {
    std::vector<std::int64_t> best(marks + 1, -1);
    best[0] = 0;
    for (int card = 0; card < cards; ++card) {
        std::vector<std::int64_t> next(marks + 1, -1);
        for (int used = 0; used <= marks; ++used) {
            if (best[used] < 0) continue;
            for (int k = 0; k <= cap && used + k <= marks; ++k)
                next[used + k] = std::max(next[used + k], best[used] + perCard(k));
        }
        best = std::move(next);
    }
    return best[marks];
}

}  // namespace

int MaxCalls(const OpenMatch& match, double ballSeconds, std::chrono::system_clock::time_point now) {
    if (ballSeconds <= 0) return kBallCount;
    double elapsed = std::chrono::duration<double>(now - match.startedAt).count();
    if (elapsed <= 0) return 0;
    return static_cast<int>(std::min<double>(kBallCount, std::floor(elapsed / ballSeconds)));
}

int ItemCells(int cards, int eachCount) {
    // Each card adds at most min(eachCount, cards) numbers (one per spread tier), and the draw
    // stops once its placements reach eachCount * 4; every number lands on at most `cards` cards.
    int perCard = std::min(eachCount, cards);
    int numbers = std::min(cards * perCard, 4 * eachCount - 1 + perCard);
    return std::max(0, numbers) * cards;
}

std::optional<TallyFault> CheckTally(const OpenMatch& match, const Tally& tally, const TallyContext& context,
                                     std::chrono::system_clock::time_point now) {
    const int cards = std::clamp(match.cardCount, 1, 4);

    if (tally.score < 0 || tally.countBingo < 0 || tally.countRemainTurn < 0 || tally.countMarking < 0 ||
        tally.addCoin < 0)
        return TallyFault::NegativeCount;
    if (tally.countRemainTurn > kBallCount) return TallyFault::RemainTurnOutOfRange;

    std::map<int, std::int64_t> uses;
    for (auto id : tally.itemIndexList) {
        if (id < 1 || id > context.itemKinds) return TallyFault::UnknownItem;
        ++uses[static_cast<int>(id)];
    }
    for (auto [id, count] : uses) {
        auto held = match.stock.find(id);
        if (held == match.stock.end() || count > held->second) return TallyFault::ItemBeyondStock;
    }
    if ((tally.isDoubleXp && uses[protocol::Wire(ItemType::DoubleXP)] == 0) ||
        (tally.isDoubleCoin && uses[protocol::Wire(ItemType::DoubleCoin)] == 0))
        return TallyFault::DoubleWithoutItem;

    // Marks: the centre, the called numbers and the cells that daubing power-ups reached.
    const std::int64_t calls = MaxCalls(match, context.ballSeconds, now);
    const std::int64_t itemDaubs = uses[protocol::Wire(ItemType::FreeDaub)] * ItemCells(cards, 1) +
                                   uses[protocol::Wire(ItemType::DoubleDaub)] * ItemCells(cards, 2);
    const int cap = static_cast<int>(std::min<std::int64_t>(kCellsPerCard, 1 + calls + itemDaubs));
    if (tally.countMarking > static_cast<std::int64_t>(cards) * cap ||
        tally.countMarking > cards * (1 + calls) + itemDaubs)
        return TallyFault::TooManyMarks;
    const int marks = static_cast<int>(tally.countMarking);

    auto lines = BestSpread(cards, marks, cap, [](int k) { return kMaxLinesForMarks[k]; });
    if (tally.countBingo > lines) return TallyFault::TooManyBingos;

    std::int64_t coinCap = kCoinsPerMoneySquare * uses[protocol::Wire(ItemType::MoneySquare)] * ItemCells(cards, 1) *
                           (tally.isDoubleCoin ? 2 : 1);
    if (tally.addCoin > coinCap || tally.addCoin % kCoinsPerMoneySquare != 0) return TallyFault::CoinsBeyondItems;

    // Score: card experience (with the experience cells of the opening), times the best bingo
    // multiplier 2.0, the double-experience power-up and the perfect-daub bonus 1.4.
    std::int64_t exp = BestSpread(cards, marks, cap, [cards](int k) { return CardExpBound(k, cards); }) +
                       ItemCells(cards, context.countBonus);
    double scoreCap = std::ceil(exp * 2.0 * (tally.isDoubleXp ? 2.0 : 1.0) * 1.4);
    if (static_cast<double>(tally.score) > scoreCap) return TallyFault::ScoreBeyondDaubs;

    std::set<std::int64_t> pieces;
    for (auto piece : tally.partNoArray) {
        bool held = std::find(context.unlockedPieces.begin(), context.unlockedPieces.end(), piece) !=
                    context.unlockedPieces.end();
        if (piece < 0 || piece >= context.maxPuzzle || held || !pieces.insert(piece).second)
            return TallyFault::BadPuzzlePiece;
    }
    if (static_cast<std::int64_t>(pieces.size()) > ItemCells(cards, 1)) return TallyFault::TooManyPieces;
    return std::nullopt;
}

}  // namespace server::rules

