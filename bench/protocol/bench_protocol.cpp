// Reading answers into records against parsing the same bytes alone: the records should cost
// less than twice the bare parse.
#include "bench/common/BenchReport.h"
#include "protocol/JsonMapping.h"
#include "protocol/LobbyRecords.h"
#include "protocol/SpecRecords.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Fills one reward deterministically from `seed`: type runs 1 to 4, index is 1 to 7 for type 1 and
// 0 for the other types, and amount runs from 50 to 450 in steps of 50. Seed 8 gives type 1, index
// 2, amount 450; seed 5 gives type 2, index 0, amount 300.
void SetReward(int& type, int& index, int& amount, int seed) {
    type = 1 + seed % 4;
    index = type == 1 ? 1 + seed % 7 : 0;
    amount = 50 * (1 + seed % 9);
}

// All ten tables at a size a live game would carry: 100 levels and a few hundred other rows.
std::string SpecDownloadBody() {
    // Every row is computed from its loop counters, with no random source, so the body has the
    // same bytes on each run and timings stay comparable.
    ResPacketGetSpecData_All all;
    for (int i = 1; i <= 24; ++i)
        all.option.push_back({i, "BINGO_OPTION_KEY_NUMBER_" + std::to_string(i), std::to_string(0.05 * i)});
    // The figure grows with the square of the level: 0 at level 1, 80 at level 2 and 396,000 at
    // level 100, so the numbers vary in length.
    for (int level = 1; level <= 100; ++level) all.exp.push_back({level, 40 * level * (level - 1)});
    for (int i = 1; i <= 7; ++i)
        all.item.push_back({i, "Power-up " + std::to_string(i), 5 + 3 * i, "Lands on a card cell and helps you daub."});
    for (int i = 1; i <= 30; ++i) {
        // Chapters change at multiples of five: puzzles 1 to 4 are in Chapter 1, 5 to 9 in Chapter
        // 2, and 30 is in Chapter 7. The last field tests divisibility by three first, so puzzle 6
        // gets "H" although it is even.
        PacketSpecPuzzle p{i,
                           "Puzzle of the harbour " + std::to_string(i),
                           "Chapter " + std::to_string(i / 5 + 1),
                           1 + 2 * (i - 1),
                           2,
                           16,
                           25,
                           i % 3 == 0 ? "H" : i % 2 ? "E" : "N"};
        SetReward(p.reward_type_1, p.reward_index_1, p.reward_amount_1, i);
        // Neighbouring seeds always differ in type, so the two rewards of a row are never of the
        // same type.
        SetReward(p.reward_type_2, p.reward_index_2, p.reward_amount_2, i + 1);
        all.puzzle.push_back(p);
    }
    for (int tier = 0; tier <= 6; ++tier)
        for (int slot = 1; slot <= 8; ++slot) {
            // The first field numbers the rows 1 to 56 without gaps: tier 0 slot 1 gives 1, tier 6
            // slot 8 gives 56. The second is 1 for the lowest tier, 3 for the highest and 2
            // between them.
            PacketSpecSpinItem s{tier * 8 + slot, tier == 0 ? 1 : tier == 6 ? 3 : 2, slot, tier, tier * 200};
            SetReward(s.reward_type, s.reward_index, s.reward_amount, tier + slot);
            all.spin.push_back(s);
        }
    for (int tier = 1; tier <= 8; ++tier)
        for (int step = 1; step <= 5; ++step) {
            PacketSpecRank r{(tier - 1) * 5 + step, tier, step, step * 10};
            SetReward(r.reward_type_1, r.reward_index_1, r.reward_amount_1, tier * step);
            SetReward(r.reward_type_2, r.reward_index_2, r.reward_amount_2, tier + step);
            all.rank.push_back(r);
        }
    for (int i = 1; i <= 6; ++i)
        all.shop_coin.push_back({i, "game.bingo.coins." + std::to_string(i), "Coin pile " + std::to_string(i),
                                 500 * i * i, 0.99 + 2 * (i - 1), 1});
    for (int i = 1; i <= 6; ++i) all.shop_item.push_back({i, "Power-ups x" + std::to_string(3 * i), 3 * i, 250 * i, 1});
    for (int i = 1; i <= 5; ++i) {
        // Only the leading fields are set here; the rewards, price and use flag are assigned below
        // before the row is copied into the table.
        PacketSpecStarterPack p{i, "game.bingo.pack." + std::to_string(i), "Pack " + std::to_string(i)};
        SetReward(p.reward_type_1, p.reward_index_1, p.reward_amount_1, i);
        SetReward(p.reward_type_2, p.reward_index_2, p.reward_amount_2, i + 2);
        SetReward(p.reward_type_3, p.reward_index_3, p.reward_amount_3, i + 4);
        p.price = 1.99 + 5 * i;
        p.use = 1;
        all.shop_starter.push_back(p);
    }
    for (int i = 1; i <= 10; ++i) {
        PacketSpecMission m{i, "Daub " + std::to_string(10 * i) + " numbers in any match", 10 * i};
        SetReward(m.reward_type_1, m.reward_index_1, m.reward_amount_1, i);
        all.daily_mission.push_back(m);
    }
    return protocol::WriteJson(all);
}

// A lobby state with a full rank board, every puzzle and the day's missions.
std::string LobbyStateBody() {
    ResPacketGetGameInfo res;
    auto& info = res.data;
    info.is_user_free_spin = 1;
    info.remain_ad_shop_coin = 3;
    info.remain_ad_shop_item = 3;
    info.count_user_total_ad = 41;
    info.user_spin_tier = 3;
    info.rank_info.my_rank = 312;
    info.rank_info.count_total_user = 18250;
    // Scores fall by 150 a row, from 90,000 to 82,650. The positions run from 290 to 339, so the
    // user's own rank of 312 lies inside the list. Every third player carries an "fb-" id and the
    // rest an empty string.
    for (int i = 0; i < 50; ++i)
        info.rank_info.ranking_list.push_back({"player_" + std::to_string(1000 + i), "u-" + std::to_string(77000 + i),
                                               i % 3 ? "" : "fb-" + std::to_string(5550000 + i), 290 + i,
                                               90000 - 150 * i});
    for (int p = 1; p <= 30; ++p) {
        // Puzzles 1 to 9 hold all 16 pieces and have the flag set. Later ones hold p % 16 pieces:
        // puzzle 10 has ten, 16 has none, which puts an empty array in the body, and 30 has
        // fourteen.
        PacketUserPuzzleInfo puzzle{p, {}, p < 10 ? 1 : 0};
        for (int piece = 0; piece < (p < 10 ? 16 : p % 16); ++piece) puzzle.part_no_array.push_back(piece);
        info.user_puzzle_info.push_back(puzzle);
    }
    info.user_rank_tier = {4, 2, "12.5", 0, {{2, 0, 500}, {1, 3, 2}}};
    for (int m = 1; m <= 10; ++m) info.daily_mission_info.user_mission.push_back({m, 10 * m, 4 * m, m % 3 == 0, 0});
    info.daily_mission_info.remain_time = 40000;
    return protocol::WriteJson(res);
}

// The static is built on the first call and returned by reference afterwards, so the parse and the
// records benchmark read the very same string.
const std::string& SpecBody() {
    static const std::string body = SpecDownloadBody();
    return body;
}

const std::string& LobbyBody() {
    static const std::string body = LobbyStateBody();
    return body;
}

// The baseline: builds the JSON tree and destroys it in each iteration. DoNotOptimize keeps the
// compiler from dropping a result nobody reads.
void BM_SpecDownloadParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(protocol::Json::parse(SpecBody()));
}
BENCHMARK(BM_SpecDownloadParse);

void BM_SpecDownloadRecords(benchmark::State& state) {
    for (auto _ : state) {
        auto result = protocol::ReadJson<ResPacketGetSpecData_All>(SpecBody());
        // A failed read marks the run as errored, and the collector leaves such runs out of the
        // results.
        if (!result) state.SkipWithError(result.ErrorText().c_str());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_SpecDownloadRecords);

void BM_LobbyStateParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(protocol::Json::parse(LobbyBody()));
}
BENCHMARK(BM_LobbyStateParse);

void BM_LobbyStateRecords(benchmark::State& state) {
    for (auto _ : state) {
        auto result = protocol::ReadJson<ResPacketGetGameInfo>(LobbyBody());
        if (!result) state.SkipWithError(result.ErrorText().c_str());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LobbyStateRecords);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::Results& r) {
        // Divides two times measured in the same run, so the machine's speed largely cancels out:
        // 300 us for records over 200 us for the parse gives 1.5. The guard avoids dividing by
        // zero when the parse has no result.
        auto ratio = [&](const char* records, const char* parse) {
            double base = bench::At(r, parse);
            return base > 0 ? bench::At(r, records) / base : 0.0;
        };
        // These names must match the registered functions exactly, since a lookup that finds
        // nothing yields 0 instead of an error.
        bench::Figure("protocol_spec_download_vs_parse", ratio("BM_SpecDownloadRecords", "BM_SpecDownloadParse"), "x",
                      "< 2");
        bench::Figure("protocol_lobby_state_vs_parse", ratio("BM_LobbyStateRecords", "BM_LobbyStateParse"), "x", "< 2");
    });
}
