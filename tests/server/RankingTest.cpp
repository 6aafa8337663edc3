// The ranking held in memory: a player's place and the board around it, with the player's own
// score newer than the held one, and the held scores changing under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "server/api/RankIndex.h"

using server::Ranking;
using Entry = Ranking::Entry;

namespace {

// Held: 5 (100), 2 (80), 7 (80), 3 (50).
Ranking Held() { return Ranking({{100, 5}, {80, 2}, {80, 7}, {50, 3}}); }

// A row of the table below. The name is there to tell which row failed, since one loop runs them
// all.
struct StandingCase {
    const char* name;
    std::int64_t uid;
    std::int64_t score;
    int place;
    int ranked;
};

// Ties are settled by the lower uid. Uid 1 with 80 goes before 2 and 7, which also have 80, so it
// is second of 5, while uid 9 with the same score is fourth. Uid 5 asked with score 0 is left out
// although it is held, which leaves 3 ranked and place 0.
TEST(Ranking, PlacesThePlayerWithItsCurrentScore) {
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
    // The vector type is spelled out, so the braces can mean nothing but an empty list of entries.
    EXPECT_EQ(Ranking(std::vector<Entry>{}).StandingOf(1, 10).place, 1);
}

// Against a ranking sorted from scratch, over many random rankings and players.
TEST(Ranking, AgreesWithSortingEveryone) {
    std::mt19937 rng(7);
    // Higher score first, then lower uid. No two entries share a uid, so the order is total and
    // the sorted list has one right form to compare with.
    auto better = [](const Entry& a, const Entry& b) {
        return a.score > b.score || (a.score == b.score && a.uid < b.uid);
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<Entry> all;
        const int players = static_cast<int>(rng() % 12);
        // About one uid in four is skipped, and scores run from 1 to 6, so rankings have gaps,
        // ties and sometimes no entries.
        for (int uid = 1; uid <= players; ++uid)
            if (rng() % 4 != 0) all.push_back({static_cast<std::int64_t>(1 + rng() % 6), uid});
        std::sort(all.begin(), all.end(), better);
        const Ranking held(all);

        const std::int64_t uid = 1 + static_cast<std::int64_t>(rng() % (players + 2));
        const std::int64_t score = static_cast<std::int64_t>(rng() % 8);
        std::vector<Entry> now;
        // The held entry of this player is dropped before the new score goes in; otherwise the
        // player would stand in the list twice.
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
        std::vector<Entry> expected(now.begin() + std::min<std::size_t>(now.size(), first - 1),
                                    now.begin() + std::min<std::size_t>(now.size(), first - 1 + count));
        // This has to stop the test on a mismatch, because the loop below uses the window's size
        // to index expected.
        ASSERT_EQ(window.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < window.size(); ++i) {
            EXPECT_EQ(window[i].uid, expected[i].uid) << "round " << round;
            EXPECT_EQ(window[i].score, expected[i].score) << "round " << round;
        }
    }
}

// Thousands of players with few distinct scores (ties everywhere) changing, leaving and coming
// back in batches, so blocks split and empty out: every place and board must match the
// ranking sorted from scratch.
TEST(Ranking, FollowsChangesAsSortingEveryoneWould) {
    std::mt19937 rng(11);
    auto better = [](const Entry& a, const Entry& b) {
        return a.score > b.score || (a.score == b.score && a.uid < b.uid);
    };
    constexpr int kPlayers = 6000;
    std::map<std::int64_t, std::int64_t> scores;  // the truth, by uid
    std::vector<Entry> start;
    // About a third of the players start without a score, so later batches also bring in uids the
    // ranking has not held before.
    for (int uid = 1; uid <= kPlayers; ++uid)
        if (rng() % 3 != 0) scores[uid] = 1 + rng() % 40;
    // The map gives its players by uid, so the list must be sorted by score before the ranking is
    // built from it.
    for (auto [uid, score] : scores) start.push_back({score, uid});
    std::sort(start.begin(), start.end(), better);
    Ranking held(start);

    for (int batch = 0; batch < 40; ++batch) {
        std::vector<Entry> changes;
        // Uids are drawn with repeats, so the 5000 draws of batch 10 hit roughly 3400 of the 6000
        // players.
        const int count = batch == 10 ? 5000 : static_cast<int>(rng() % 400);  // one batch takes most players out
        for (int i = 0; i < count; ++i) {
            const std::int64_t uid = 1 + static_cast<std::int64_t>(rng() % kPlayers);
            // The cast comes before the subtraction: taken from an unsigned 0, the 1 would wrap to
            // a huge score in place of -1. The range is -1 to 40.
            const std::int64_t score = batch == 10 ? 0 : static_cast<std::int64_t>(rng() % 42) - 1;  // 0 or -1: out
            // A uid can come twice in one batch. The map takes the changes in order, so the
            // ranking must let the last one win, and taking out a player who is not held must
            // change nothing.
            changes.push_back({score, uid});
            if (score > 0)
                scores[uid] = score;
            else
                scores.erase(uid);
        }
        held.Set(changes);
        std::vector<Entry> now;
        for (auto [uid, score] : scores) now.push_back({score, uid});
        std::sort(now.begin(), now.end(), better);
        ASSERT_EQ(held.Size(), now.size()) << "batch " << batch;

        for (int query = 0; query < 30; ++query) {
            const std::int64_t uid = 1 + static_cast<std::int64_t>(rng() % kPlayers);
            // Held scores end at 40, so 41 to 44 put the player ahead of everyone else and 0
            // leaves it unranked.
            const std::int64_t score = static_cast<std::int64_t>(rng() % 45);  // its own score, maybe newer
            std::vector<Entry> mine;
            for (const auto& e : now)
                if (e.uid != uid) mine.push_back(e);
            // The list is still sorted after the player's old entry was left out, so inserting at
            // the lower bound keeps it sorted without another sort.
            if (score > 0)
                mine.insert(std::lower_bound(mine.begin(), mine.end(), Entry{score, uid}, better), {score, uid});
            auto at = std::find_if(mine.begin(), mine.end(), [&](const Entry& e) { return e.uid == uid; });
            const int place = at == mine.end() ? 0 : static_cast<int>(at - mine.begin()) + 1;

            // Seven places above the player and two below, ten with its own. At place 20 the board
            // starts at 13 and ends at 22. At place 3 it starts at 1 and still holds ten entries.
            // A player without a place gets the top ten.
            const auto board = held.Around(uid, score, 7, 2);
            ASSERT_EQ(board.standing.place, place) << "batch " << batch << " uid " << uid << " score " << score;
            ASSERT_EQ(board.standing.ranked, static_cast<int>(mine.size()));
            ASSERT_EQ(board.first, place > 0 ? std::max(1, place - 7) : 1);
            const std::size_t from = static_cast<std::size_t>(board.first - 1);
            // Near the end the board is shorter: the last player of a long ranking sees itself and
            // the seven above, eight entries.
            std::vector<Entry> expected(mine.begin() + std::min(mine.size(), from),
                                        mine.begin() + std::min(mine.size(), from + 10));
            ASSERT_EQ(board.entries, expected) << "batch " << batch << " uid " << uid;
        }
    }
}

}  // namespace
