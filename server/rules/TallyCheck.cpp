#include "server/rules/TallyCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <set>

#include "protocol/BingoLines.h"
#include "protocol/WireNumbers.h"
#include "server/rules/Lines.h"

namespace server::rules {

namespace {

constexpr int kCellsPerCard = kCardSize * kCardSize;
constexpr std::int64_t kCoinsPerMoneySquare = 3;

// What the j-th card to daub a number earns on top of the mark, for the number already daubed
// on the j - 1 before it: +25, +50, +99 on the second, third and fourth.
constexpr std::int64_t kSharedStep[] = {0, 0, 25, 50, 99};

// Experience `marks` marks on one card earn before any bonus: the n-th mark earns n, the
// centre (always the first) nothing.
std::int64_t CardExpBound(int marks) {
    if (marks <= 1) return 0;
    std::int64_t k = marks;
    return k * (k + 1) / 2 - 1;
}

// How many of the cards hold each ball number, the most shared first (0 for those none holds).
std::vector<int> Shares(const std::vector<Card>& cards) {
    std::vector<int> shares(kBallCount, 0);
    for (const auto& card : cards)
        for (const auto& row : card.cells)
            for (int n : row)
                if (n >= 1 && n <= kBallCount) ++shares[n - 1];
    std::sort(shares.begin(), shares.end(), std::greater<>());
    return shares;
}

// Most card cells `numbers` distinct numbers can mark: those of the most shared ones.
std::int64_t Reach(const std::vector<int>& shares, std::int64_t numbers) {
    const auto n = std::clamp<std::int64_t>(numbers, 0, static_cast<std::int64_t>(shares.size()));
    return std::accumulate(shares.begin(), shares.begin() + n, std::int64_t{0});
}

// Most shared-number bonus `daubs` marks on at most `numbers` numbers can earn. Each further
// card daubing a number earns more than the one before, so the most comes from the most shared
// numbers, each daubed on all of its cards.
std::int64_t SharedBonusBound(const std::vector<int>& shares, std::int64_t numbers, std::int64_t daubs) {
    std::int64_t bonus = 0;
    const auto n = std::clamp<std::int64_t>(numbers, 0, static_cast<std::int64_t>(shares.size()));
    for (std::int64_t i = 0; i < n && daubs > 0; ++i) {
        const auto on = std::min<std::int64_t>(shares[i], daubs);
        for (std::int64_t j = 2; j <= on; ++j) bonus += kSharedStep[j];
        daubs -= on;
    }
    return bonus;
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

int DrawNumbers(int cards, int eachCount) {
    // Each card adds at most min(eachCount, cards) numbers (one per tier of sharing), and the
    // draw stops once its placements reach eachCount * 4, each number placing at least one.
    int perCard = std::min(eachCount, cards);
    return std::max(0, std::min(cards * perCard, 4 * eachCount - 1 + perCard));
}

std::optional<TallyFault> CheckTally(const OpenMatch& match, const Tally& tally, const TallyContext& context,
                                     std::chrono::system_clock::time_point now) {
    const int cards = static_cast<int>(match.cards.size());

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

    // Marks: the centres, and one on every card holding a number that was called (daubed or
    // missed) or that a daubing power-up reached, called or not.
    const auto shares = Shares(match.cards);
    const std::int64_t numbers = MaxCalls(match, context.ballSeconds, now) +
                                 uses[protocol::Wire(ItemType::FreeDaub)] * DrawNumbers(cards, 1) +
                                 uses[protocol::Wire(ItemType::DoubleDaub)] * DrawNumbers(cards, 2);
    const int cap = static_cast<int>(std::min<std::int64_t>(kCellsPerCard, 1 + numbers));
    if (tally.countMarking > static_cast<std::int64_t>(cards) * cap ||
        tally.countMarking > cards + Reach(shares, numbers))
        return TallyFault::TooManyMarks;
    const int marks = static_cast<int>(tally.countMarking);
    const std::int64_t daubs = std::max(0, marks - cards);

    auto lines = BestSpread(cards, marks, cap, [](int k) { return kMaxLinesForMarks[k]; });
    if (tally.countBingo > lines) return TallyFault::TooManyBingos;

    // Items lying on cells pay when their cell is daubed.
    auto itemCells = [&](std::int64_t drawnNumbers) { return std::min(daubs, Reach(shares, drawnNumbers)); };
    std::int64_t coinCap = kCoinsPerMoneySquare *
                           itemCells(uses[protocol::Wire(ItemType::MoneySquare)] * DrawNumbers(cards, 1)) *
                           (tally.isDoubleCoin ? 2 : 1);
    if (tally.addCoin > coinCap || tally.addCoin % kCoinsPerMoneySquare != 0) return TallyFault::CoinsBeyondItems;

    // Score: the card experience the marks can earn, the shared-number bonus the dealt cards
    // allow and the opening's experience cells, times the best factor a card can reach (its
    // lines, no more than the bingos claimed, with the instant wins it may have daubed), the
    // double-experience power-up and the perfect-daub bonus 1.4.
    const std::int64_t exp = BestSpread(cards, marks, cap, CardExpBound) + SharedBonusBound(shares, numbers, daubs) +
                             itemCells(DrawNumbers(cards, context.countBonus));
    const std::int64_t factorStep = std::min<std::int64_t>(tally.countBingo, kMaxLinesForMarks[cap]) +
                                    uses[protocol::Wire(ItemType::InstantWin)] * DrawNumbers(cards, 1);
    const double factor = protocol::kBingoExpFactors[std::min<std::int64_t>(5, factorStep)];
    // Each card's experience is rounded after its factor: half a point a card at most.
    double scoreCap =
        std::ceil((static_cast<double>(exp) * factor + 0.5 * cards) * (tally.isDoubleXp ? 2.0 : 1.0) * 1.4);
    if (static_cast<double>(tally.score) > scoreCap) return TallyFault::ScoreBeyondDaubs;

    std::set<std::int64_t> pieces;
    for (auto piece : tally.partNoArray) {
        bool held = std::find(context.unlockedPieces.begin(), context.unlockedPieces.end(), piece) !=
                    context.unlockedPieces.end();
        if (piece < 0 || piece >= context.maxPuzzle || held || !pieces.insert(piece).second)
            return TallyFault::BadPuzzlePiece;
    }
    if (static_cast<std::int64_t>(pieces.size()) > static_cast<std::int64_t>(DrawNumbers(cards, 1)) * cards)
        return TallyFault::TooManyPieces;
    return std::nullopt;
}

}  // namespace server::rules
