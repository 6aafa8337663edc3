// The ranking held in memory: a player's place and the board around it, with the player's own
// score newer than the held one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "server/api/RankIndex.h"

using server::RankSnapshot;
using Entry = RankSnapshot::Entry;

namespace {

// Held: 5 (100), 2 (80), 7 (80), 3 (50).
RankSnapshot Held() { return RankSnapshot({{100, 5}, {80, 2}, {80, 7}, {50, 3}}); }

// One question put to Held(): uid and score go into StandingOf, place and ranked are the answer
// wanted. Place counts from 1, and 0 stands for not ranked.
struct StandingCase {
    const char* name;
    std::int64_t uid;
    std::int64_t score;
    int place;
    int ranked;
};

// The given score replaces the held one and is not counted beside it. Uid 3 is held with 50; asked
// with 90 it comes after 5 (100) and before 2 and 7 (80), so its place is 2 and ranked stays 4.
// Uid 9 is not held, so with 80 it adds one: place 4 of 5.
TEST(RankSnapshot, PlacesThePlayerWithItsCurrentScore) {
    const StandingCase cases[] = {
        {"held, score unchanged", 7, 80, 3, 4},
        {"held, score risen past others", 3, 90, 2, 4},
        {"held, now the best", 3, 200, 1, 4},
        {"not held yet, ties go by id", 9, 80, 4, 5},
        {"not held, a lower id wins the tie", 1, 80, 2, 5},
        {"no score: not ranked", 9, 0, 0, 4},
        {"held, score gone", 5, 0, 0, 3},
    };
    const auto held = Held();
    for (const auto& c : cases) {
        auto standing = held.StandingOf(c.uid, c.score);
        EXPECT_EQ(standing.place, c.place) << c.name;
        EXPECT_EQ(standing.ranked, c.ranked) << c.name;
    }
    // With nobody held, a player with a score is still first.
    EXPECT_EQ(RankSnapshot({}).StandingOf(1, 10).place, 1);
}

// Against a ranking sorted from scratch, over many random rankings and players.
TEST(RankSnapshot, AgreesWithSortingEveryone) {
    // The fixed seed makes each run draw the same cases, so a round named in a failure can be run
    // again.
    std::mt19937 rng(7);
    auto better = [](const Entry& a, const Entry& b) { return a.score > b.score || (a.score == b.score && a.uid < b.uid); };
    for (int round = 0; round < 300; ++round) {
        std::vector<Entry> all;
        const int players = static_cast<int>(rng() % 12);
        for (int uid = 1; uid <= players; ++uid)
            if (rng() % 4 != 0) all.push_back({static_cast<std::int64_t>(1 + rng() % 6), uid});
        std::sort(all.begin(), all.end(), better);
        const RankSnapshot held(all);

        // Goes from 1 to players + 2, so it can hit a held player, a gap left above or an id
        // beyond the last.
        const std::int64_t uid = 1 + static_cast<std::int64_t>(rng() % (players + 2));
        // Held scores end at 6, so 7 beats them all and 0 takes the player out.
        const std::int64_t score = static_cast<std::int64_t>(rng() % 8);
        std::vector<Entry> now;
        for (const auto& e : all)
            if (e.uid != uid) now.push_back(e);
        if (score > 0) now.push_back({score, uid});
        std::sort(now.begin(), now.end(), better);
        auto mine = std::find_if(now.begin(), now.end(), [&](const Entry& e) { return e.uid == uid; });

        auto standing = held.StandingOf(uid, score);
        EXPECT_EQ(standing.ranked, static_cast<int>(now.size()));
        EXPECT_EQ(standing.place, mine == now.end() ? 0 : static_cast<int>(mine - now.begin()) + 1);

        const int first = 1 + static_cast<int>(rng() % 5);
        const int count = static_cast<int>(rng() % 6);
        auto window = held.Window(uid, score, first, count);
        // Both ends are cut to the size of the list. With 3 entries, first 3 and count 5, the
        // range runs from index 2 to min(3, 7) = 3 and holds one entry.
        std::vector<Entry> expected(now.begin() + std::min<std::size_t>(now.size(), first - 1),
                                    now.begin() + std::min<std::size_t>(now.size(), first - 1 + count));
        ASSERT_EQ(window.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < window.size(); ++i) {
            EXPECT_EQ(window[i].uid, expected[i].uid) << "round " << round;
            EXPECT_EQ(window[i].score, expected[i].score) << "round " << round;
        }
    }
}

}  // namespace
