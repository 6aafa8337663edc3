// The rules core's hot path: a daub with the pattern evaluation, and a whole rules-only match,
// each against a plain bit-mask loop doing the same pattern checks, measured in the same run.
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bench/common/BenchReport.h"
#include "client/core/rules/CalledNumbersBoard.h"
#include "client/core/rules/collections/BingoCardsCollection.h"
#include "client/core/rules/generators/BingoBallGenerator.h"
#include "client/core/rules/generators/BingoCardNumbersGenerator.h"
#include "client/core/rules/generators/SeededRandomSource.h"
#include "client/core/rules/models/BingoCardModel.h"
#include "client/match/GameDataManager.h"

namespace {

using namespace Tarsel::Code::Infrastructure;

// Stands in for a timed scheduler: the delay is ignored and actions wait until RunPending, so a
// match needs neither a clock nor a frame loop.
class QueueScheduler final : public Core::Interfaces::IScheduler {
public:
    void Schedule(float, std::function<void()> action) override { _pending.push_back(std::move(action)); }
    void RunPending() {
        // The queue is taken out before it is walked, so an action that schedules another appends
        // to the emptied _pending instead of growing the vector under the loop. The new action
        // waits for the next RunPending.
        auto pending = std::move(_pending);
        _pending.clear();
        for (auto& action : pending) action();
    }

private:
    std::vector<std::function<void()>> _pending;
};

// The fixed seed gives the same four cards in every run, drawn one after another from a single
// random stream.
std::array<Models::NumberGrid, 4> Grids() {
    Generators::SeededRandomSource random(2024);
    std::array<Models::NumberGrid, 4> grids;
    for (auto& grid : grids) grid = Generators::BingoCardNumbersGenerator::GenerateRandomBingoCardNumbers(random);
    return grids;
}

// Shared by the card models and the bit masks, so both sides of each ratio play identical cards.
const std::array<Models::NumberGrid, 4> grids = Grids();

// One rules-only match: four cards, a board, a collection.
struct RulesMatch {
    // Member order matters: collection is built from match and random, and board from collection.
    // The cards are given these and the scheduler, so they come last and are destroyed first.
    GameDataManager match;
    Generators::SeededRandomSource random{1};
    Collections::BingoCardsCollection collection{match, random};
    Core::CalledNumbersBoard board{collection};
    QueueScheduler scheduler;
    std::vector<std::unique_ptr<Models::BingoCardModel>> cards;

    RulesMatch() {
        match.remainBingo = 1e9f;  // the room never wins: the benchmark plays on
        for (int i = 0; i < 4; ++i)
            cards.push_back(std::make_unique<Models::BingoCardModel>(grids[i], i,
                                                                     Models::CardServices{match, board, collection,
                                                                                          scheduler, nullptr}));
        scheduler.RunPending();  // the free centres
    }
    // Every called number is daubed on every card holding it.
    void OnBall(int number) {
        board.OnBallCalled(number);
        for (auto& card : cards)
            if (const auto* cell = card->GetCardNumberViewAsValue(number))
                card->Clicked(cell->verticalIndex, static_cast<int>(cell->columnLetter));
    }
};

// The same pattern checks on bit masks: bit row * 5 + column per daubed cell.
constexpr std::array<std::uint32_t, 13> patternMasks = [] {
    // Masks 0 to 4 are rows, 5 to 9 columns, 10 and 11 the diagonals and 12 the four corners. Row
    // 1 takes bits 5 to 9; column 2 takes bits 2, 7, 12, 17 and 22.
    std::array<std::uint32_t, 13> masks{};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            masks[r] |= 1u << (r * 5 + c);
            masks[5 + c] |= 1u << (r * 5 + c);
        }
    for (int i = 0; i < 5; ++i) {
        masks[10] |= 1u << (i * 5 + i);
        // The column falls as the row rises: i = 1 gives bit 8, which is row 1, column 3.
        masks[11] |= 1u << (i * 5 + 4 - i);
    }
    masks[12] = 1u << 0 | 1u << 4 | 1u << 20 | 1u << 24;
    return masks;
}();

struct BitmaskCards {
    std::array<std::uint32_t, 4> daubed{};
    std::array<int, 4> bingos{};
    void Reset() {
        // Bit 12 is row 2, column 2, the free centre. It starts daubed, so a line through it needs
        // only four more cells.
        daubed.fill(1u << 12);
        bingos.fill(0);
    }
    void Daub(int card, int cell) {
        daubed[card] |= 1u << cell;
        int count = 0;
        // A pattern counts only when all its bits are set. After Reset, daubing cells 10, 11, 13
        // and 14 completes row 2 and gives a count of 1. The count is rebuilt from zero, so
        // daubing a cell twice adds nothing.
        for (std::uint32_t mask : patternMasks) count += (daubed[card] & mask) == mask;
        bingos[card] = count;
    }
    // Searches the grids cell by cell and stops at the first hit on each card; a card without the
    // number is left unchanged.
    void OnBall(int number) {
        for (int card = 0; card < 4; ++card)
            for (int cell = 0; cell < 25; ++cell)
                if (grids[card][cell / 5][cell % 5] == number) {
                    Daub(card, cell);
                    break;
                }
    }
};

std::vector<int> BallOrder() {
    Generators::SeededRandomSource random(99);
    Generators::BingoBallGenerator pool(random);
    std::vector<int> balls;
    while (pool.GetRemainBallCount() > 0) balls.push_back(pool.GenerateRandomBingoBall().Number());
    return balls;
}

// The whole pool, drained once in a fixed seeded order before main runs, so drawing balls costs
// the timed loops nothing and both match benchmarks hear the same sequence.
const std::vector<int> balls = BallOrder();
constexpr int matchesForDaubs = 400;

void BM_Daub(benchmark::State& state) {
    // Prepared matches with every ball called; each iteration daubs the next undaubed cell.
    std::vector<std::unique_ptr<RulesMatch>> matches;
    for (int m = 0; m < matchesForDaubs; ++m) {
        matches.push_back(std::make_unique<RulesMatch>());
        for (int n : balls) matches.back()->board.OnBallCalled(n);
    }
    int m = 0, card = 0, cell = 0;
    for (auto _ : state) {
        if (cell == 12) ++cell;  // the centre
        auto& model = *matches[m]->cards[card];
        // The flat cell index splits into row and column: cell 13 is row 2, column 3.
        benchmark::DoNotOptimize(model.Clicked(cell / 5, cell % 5));
        if (++cell == 25) {
            cell = 0;
            if (++card == 4) card = 0, ++m;
        }
    }
}
// The count must be exact: 4 cards of 24 cells without the centre make 96 daubs a match, and 400
// matches make 38400. One more iteration would index past the last match.
BENCHMARK(BM_Daub)->Iterations(matchesForDaubs * 96);

void BM_DaubBitmask(benchmark::State& state) {
    std::vector<BitmaskCards> matches(matchesForDaubs);
    for (auto& match : matches) match.Reset();
    int m = 0, card = 0, cell = 0;
    for (auto _ : state) {
        // Walks cells, cards and matches in the same order as BM_Daub, so the two loops differ
        // only in the daub itself.
        if (cell == 12) ++cell;
        matches[m].Daub(card, cell);
        benchmark::DoNotOptimize(matches[m].bingos[card]);
        if (++cell == 25) {
            cell = 0;
            if (++card == 4) card = 0, ++m;
        }
    }
}
BENCHMARK(BM_DaubBitmask)->Iterations(matchesForDaubs * 96);

void BM_Match(benchmark::State& state) {
    for (auto _ : state) {
        // Built inside the timed loop, so creating the cards, board and collection is part of the
        // match figure. The bit-mask side only resets its arrays.
        RulesMatch match;
        for (int n : balls) match.OnBall(n);
        benchmark::DoNotOptimize(match.collection.GetAllBingoCount());
    }
}
BENCHMARK(BM_Match);

void BM_MatchBitmask(benchmark::State& state) {
    BitmaskCards cards;
    for (auto _ : state) {
        cards.Reset();
        for (int n : balls) cards.OnBall(n);
        benchmark::DoNotOptimize(cards.bingos);
    }
}
BENCHMARK(BM_MatchBitmask);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::Results& r) {
        // The fixed iteration count is part of the benchmark's name, so changing matchesForDaubs
        // means changing these two keys as well.
        double daub = bench::At(r, "BM_Daub/iterations:38400");
        double daubBits = bench::At(r, "BM_DaubBitmask/iterations:38400");
        double match = bench::At(r, "BM_Match");
        double matchBits = bench::At(r, "BM_MatchBitmask");
        bench::Figure("rules_daub_4_cards", daub * 1e9, "ns", "< 500");
        bench::Figure("rules_daub_vs_bitmask", daubBits > 0 ? daub / daubBits : 0, "x", "< 100");
        bench::Figure("rules_match_4_cards", match * 1e6, "us", "< 50");
        bench::Figure("rules_match_vs_bitmask", matchBits > 0 ? match / matchBits : 0, "x", "< 50");
    });
}
