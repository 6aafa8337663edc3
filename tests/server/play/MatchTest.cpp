/*
 * Plays matches over HTTP and checks what the server deals, credits and refuses. A test starts a
 * match, moves the server's clock so that enough balls count as called, and sends a tally to
 * game_end; the game_key from the start ties the two together. PlausibleEnd and EmptyEnd build
 * tallies that should pass, and tests lay their changes over them. Refusals are checked twice: by
 * the answer's code and by comparing the player's record before and after. Later tests cover
 * parallel requests, the daily mission, rank tiers, the limits set by the dealt cards and two
 * servers on one database.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "server/seed/GameTables.h"
#include "tests/server/harness/ServerTest.h"
#include "tests/server/play/PlayClient.h"

using namespace play_test;
using nlohmann::json;
using testing_server::ServerTest;

namespace {

const server::seed::GameTables& Tables() { return server::seed::GameTables::Default(); }

// The server calls a ball every seven seconds.
constexpr std::chrono::milliseconds kBall{7000};
// Long enough for the plausible tally's marks and bingos.
constexpr auto kLongMatch = 60 * kBall;

// A tally a four-card match can produce once a few balls have been called: 40 marks,
// 2 bingos, a free daub and a coin square used, one coin square daubed, two pieces.
json PlausibleEnd(int gameKey) {
    // Four of the 40 marks are the centres. The other 36 on four cards take about nine balls, or
    // 63 seconds, so the clock must be moved on before this is sent.
    return {{"game_key", gameKey},     {"score", 500},           {"count_bingo", 2},
            {"count_remain_turn", 15}, {"count_marking", 40},    {"item_index_list", {1, 7}},
            {"is_double_xp", 0},       {"is_double_coin", 0},    {"add_coin", 3},
            {"puzzle_no", 1},          {"part_no_array", {0, 5}}};
}

// Only the free centres marked: possible at any duration.
json EmptyEnd(int gameKey, int cards) {
    // update replaces the listed keys only; the puzzle number and the remaining turns stay as
    // PlausibleEnd set them.
    auto body = PlausibleEnd(gameKey);
    body.update({{"score", 0},
                 {"count_bingo", 0},
                 {"count_marking", cards},
                 {"item_index_list", json::array()},
                 {"add_coin", 0},
                 {"part_no_array", json::array()}});
    return body;
}

class MatchTest : public PlayServerTest {
protected:
    json Start(const Player& player, int cards) {
        auto answer = player.Post("game/game_start", {{"count_user_card", cards}});
        // EXPECT rather than ASSERT, since ASSERT returns without a value and can only stand in a
        // void function.
        EXPECT_EQ(answer.value("code", -1), 0) << answer.dump();
        return answer["data"];
    }
};

}  // namespace

TEST_P(MatchTest, GameStartDealsTheCardsTheRoomAndTheStock) {
    auto player = NewPlayer(*_server);
    auto start = Start(player, 4);
    ASSERT_EQ(start["bingo_data"].size(), 4u);
    for (const auto& card : start["bingo_data"]) {
        std::set<int> numbers;
        const char* columns[] = {"B", "I", "N", "G", "O"};
        for (int c = 0; c < 5; ++c) {
            // The N column is one short because the centre square is free.
            ASSERT_EQ(card[columns[c]].size(), c == 2 ? 4u : 5u);
            for (int n : card[columns[c]]) {
                // Each column has its own 15 numbers: for N, with c = 2, they run from 31 to 45.
                EXPECT_GE(n, c * 15 + 1);
                EXPECT_LE(n, c * 15 + 15);
                numbers.insert(n);
            }
        }
        // 4 columns of 5 and one of 4 make 24, so a smaller set means a number was dealt twice.
        EXPECT_EQ(numbers.size(), 24u);
    }
    const auto& room = Tables().Room();
    EXPECT_EQ(start["count_user_card"], 4);
    EXPECT_GE(start["count_player"].get<int>(), room.players.min);
    EXPECT_LE(start["count_player"].get<int>(), room.players.max);
    EXPECT_GE(start["count_remain_bingo"].get<int>(), room.remainBingo.min);
    EXPECT_LE(start["count_remain_bingo"].get<int>(), room.remainBingo.max);
    EXPECT_GE(start["reduce_start"].get<int>(), room.reduceStart.min);
    EXPECT_LE(start["reduce_start"].get<int>(), room.reduceStart.max);
    EXPECT_EQ(start["user_item"], player.User()["user_item"]);

    // A match takes one to four cards; these lie just outside that range or below zero.
    for (int cards : {0, 5, -1})
        EXPECT_NE(player.Post("game/game_start", {{"count_user_card", cards}}).value("code", 0), 0);
}

TEST_P(MatchTest, AWholeMatchIsCreditedOnceAndAReplayIsRefused) {
    auto player = NewPlayer(*_server);
    auto before = player.User();
    auto start = Start(player, 4);
    _server->AdvanceClock(kLongMatch);

    auto body = PlausibleEnd(start["game_key"]);
    auto end = player.Post("game/game_end", body);
    ASSERT_EQ(end.value("code", -1), 0) << end.dump();
    const auto& data = end["data"];
    const auto& user = data["user"];
    // The expected level is worked out from the level table with the 500 points added once, as the
    // tally claims no double experience.
    const int level = Tables().Levels().LevelFor(before["total_exp"].get<int>() + 500);
    EXPECT_EQ(user["total_exp"], before["total_exp"].get<int>() + 500);
    EXPECT_EQ(user["score"], before["score"].get<int>() + 500);
    EXPECT_EQ(user["level"], level);
    EXPECT_EQ(data["user_level_up_info"]["level"], level);
    EXPECT_EQ(data["user_level_up_info"]["is_rewarded"], level > before["level"].get<int>() ? 1 : 0);
    // A lower bound only: the tally's three coins must arrive, and rewards may add to them.
    EXPECT_GE(user["coin"].get<int>(), before["coin"].get<int>() + 3);
    EXPECT_EQ(user["count_game"], before["count_game"].get<int>() + 1);
    // The tally does not name the number of cards, so the four must come from the match the server
    // stored.
    EXPECT_EQ(user["count_card"], before["count_card"].get<int>() + 4);
    EXPECT_EQ(user["count_bingo"], before["count_bingo"].get<int>() + 2);
    EXPECT_EQ(player.Items(1), 2);  // three at sign-up, one used
    EXPECT_EQ(player.Items(7), 2);
    ASSERT_EQ(data["user_puzzle_info"].size(), 1u);
    EXPECT_EQ(data["user_puzzle_info"][0]["puzzle_no"], 1);
    EXPECT_EQ(data["user_puzzle_info"][0]["part_no_array"], json({0, 5}));
    EXPECT_EQ(data["postRankInfo"]["my_rank"].get<int>() >= 1, true);
    EXPECT_EQ(data["daily_mission_info"]["user_mission"].size(), Tables().Missions().size());

    auto after = player.User();
    auto replay = player.Post("game/game_end", body);
    EXPECT_NE(replay.value("code", 0), 0);
    // Comparing the whole record catches a replay that is refused but still changes some counter.
    EXPECT_EQ(player.User(), after);
}

TEST_P(MatchTest, GameEndNeedsTheOpenMatchOfThisPlayer) {
    auto player = NewPlayer(*_server);
    auto other = NewPlayer(*_server);
    auto before = player.User();
    // No match has been started yet, so no key can be right.
    EXPECT_NE(player.Post("game/game_end", EmptyEnd(123456, 1)).value("code", 0), 0);

    auto start = Start(other, 1);
    // A key that is valid for the other player must not work for this one.
    EXPECT_NE(player.Post("game/game_end", EmptyEnd(start["game_key"], 1)).value("code", 0), 0);
    EXPECT_EQ(player.User(), before);
    // The refused attempt must leave the other player's match open.
    EXPECT_EQ(other.Post("game/game_end", EmptyEnd(start["game_key"], 1)).value("code", -1), 0);
}

TEST_P(MatchTest, ConcurrentCopiesOfOneEndCreditOnce) {
    auto player = NewPlayer(*_server);
    auto start = Start(player, 4);
    _server->AdvanceClock(kLongMatch);
    auto body = PlausibleEnd(start["game_key"]);
    // Starting at -1 keeps an answer without a code from being counted as a success.
    std::vector<int> codes(6, -1);
    std::vector<std::thread> threads;
    // Each thread writes to its own element, so no lock is needed; `code` refers to that element
    // even after the loop has moved on.
    for (auto& code : codes) threads.emplace_back([&] { code = player.Post("game/game_end", body).value("code", -1); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 1);
    EXPECT_EQ(player.User()["count_game"], 1);
}

// Settlements of many players at once all read the shared ranking; load must never make one fail.
TEST_P(MatchTest, ManyPlayersSettleAtOnceAndEachMatchCountsOnce) {
    constexpr int kPlayers = 24;
    constexpr int kMatches = 4;
    std::vector<Player> players;
    // All players are made before the first thread starts, so the vector does not move while
    // threads read it.
    for (int i = 0; i < kPlayers; ++i) players.push_back(NewPlayer(*_server));
    std::vector<std::string> failures(kPlayers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i)
        threads.emplace_back([&, i] {
            // A thread stops at its first failure and keeps the answer's text, which the main
            // thread checks after the join, where it can name the player.
            for (int m = 0; m < kMatches && failures[i].empty(); ++m) {
                auto start = players[i].Post("game/game_start", {{"count_user_card", 1}});
                if (start.value("code", -1) != 0) {
                    failures[i] = start.dump();
                    break;
                }
                auto body = EmptyEnd(start["data"]["game_key"], 1);
                // Gives scores from 5 to 10, so players move past each other and many of them tie.
                body["score"] = 5 + i % 6;  // every settlement moves the ranking
                body["count_marking"] = 3;
                // The clock belongs to the server, so other threads' steps move this match on too.
                // That can only allow more marks, never fewer.
                _server->AdvanceClock(2 * kBall);  // the two balls the third mark needs
                if (auto end = players[i].Post("game/game_end", body); end.value("code", -1) != 0)
                    failures[i] = end.dump();
            }
        });
    for (auto& t : threads) t.join();
    for (int i = 0; i < kPlayers; ++i) {
        EXPECT_EQ(failures[i], "") << "player " << i;
        EXPECT_EQ(players[i].User()["count_game"], kMatches) << "player " << i;
    }
}

TEST_P(MatchTest, ConcurrentStartsOfOnePlayerLeaveOneOpenMatch) {
    auto player = NewPlayer(*_server);
    std::vector<json> starts(6);
    std::vector<std::thread> threads;
    for (auto& start : starts)
        threads.emplace_back([&] { start = player.Post("game/game_start", {{"count_user_card", 1}}); });
    for (auto& t : threads) t.join();
    int settled = 0;
    for (const auto& start : starts) {
        ASSERT_EQ(start.value("code", -1), 0) << start.dump();
        // The comparison adds 1 for each key that settles. Which start won the race is unknown, so
        // all six keys are tried.
        settled += player.Post("game/game_end", EmptyEnd(start["data"]["game_key"], 1)).value("code", -1) == 0;
    }
    // Every start succeeds, yet only one match may remain open; otherwise a player could collect
    // matches and settle them all.
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(player.User()["count_game"], 1);
}

TEST_P(MatchTest, AFinishedPuzzleIsClaimedOnce) {
    auto player = NewPlayer(*_server);
    // Without the pieces there is nothing to claim yet.
    EXPECT_NE(player.Post("game/puzzle_claim", {{"puzzle_no", 1}}).value("code", 0), 0);
    auto start = Start(player, 4);
    _server->AdvanceClock(kLongMatch);
    auto body = PlausibleEnd(start["game_key"]);
    body["part_no_array"] = json::array();
    // Pieces are numbered 0 to 15, so this one tally brings the whole puzzle.
    for (int piece = 0; piece < 16; ++piece) body["part_no_array"].push_back(piece);
    ASSERT_EQ(player.Post("game/game_end", body).value("code", -1), 0);

    // Read after the match is settled, so that the rise checked below comes from the claim alone.
    const int coins = player.Coins();
    auto claim = player.Post("game/puzzle_claim", {{"puzzle_no", 1}});
    ASSERT_EQ(claim.value("code", -1), 0) << claim.dump();
    EXPECT_FALSE(claim["data"]["reward_list"].empty());
    EXPECT_EQ(claim["data"]["user_puzzle_info"][0]["is_rewarded"], 1);
    EXPECT_GT(claim["data"]["user"]["coin"].get<int>(), coins);
    EXPECT_NE(player.Post("game/puzzle_claim", {{"puzzle_no", 1}}).value("code", 0), 0);
}

TEST_P(MatchTest, AMissionRewardWaitsForItsGoalAndIsPaidOnce) {
    auto player = NewPlayer(*_server);
    const auto* games = &Tables().Missions().front();
    // The loop below makes progress only by finishing matches, so the first mission has to be the
    // one that counts games.
    ASSERT_EQ(games->kind, "GAME");
    EXPECT_NE(player.Post("lobby/get_daily_mission_reward", {{"mid", games->mid}}).value("code", 0), 0);
    json info;
    for (int i = 0; i < games->goal; ++i) {
        auto start = Start(player, 1);
        // An empty tally is enough, as the mission counts matches and not points; the clock need
        // not move either.
        info = player.Post("game/game_end", EmptyEnd(start["game_key"], 1));
        ASSERT_EQ(info.value("code", -1), 0);
    }
    const auto& mission = info["data"]["daily_mission_info"]["user_mission"][0];
    EXPECT_EQ(mission["mission_value"], games->goal);
    EXPECT_EQ(mission["is_complete"], 1);
    // is_claim says a reward is waiting: 1 once the goal is reached and 0 again after it is paid,
    // while is_complete stays 1.
    EXPECT_EQ(mission["is_claim"], 1);

    auto reward = player.Post("lobby/get_daily_mission_reward", {{"mid", games->mid}});
    ASSERT_EQ(reward.value("code", -1), 0) << reward.dump();
    EXPECT_EQ(reward["data"]["daily_mission_info"]["user_mission"][0]["is_claim"], 0);
    EXPECT_EQ(reward["data"]["daily_mission_info"]["user_mission"][0]["is_complete"], 1);
    EXPECT_EQ(reward["data"]["user"]["count_mission"], 1);
    EXPECT_NE(player.Post("lobby/get_daily_mission_reward", {{"mid", games->mid}}).value("code", 0), 0);
}

// Progress and claims belong to their UTC day: a new day's first match counts from zero and a
// mission claimed yesterday can be won again.
TEST_P(MatchTest, YesterdaysMissionProgressStartsOverToday) {
    auto player = NewPlayer(*_server);
    const auto* games = &Tables().Missions().front();
    for (int i = 0; i < games->goal; ++i) {
        auto start = Start(player, 1);
        ASSERT_EQ(player.Post("game/game_end", EmptyEnd(start["game_key"], 1)).value("code", -1), 0);
    }
    ASSERT_EQ(player.Post("lobby/get_daily_mission_reward", {{"mid", games->mid}}).value("code", -1), 0);
    // Moving the stored rows back a day has the effect of a day passing, without touching the
    // server's clock. The write goes through a store of the test's own, and needs the Commit to
    // take effect.
    OpenStore()->Write([](server::Tx& tx) {
        tx.Exec("UPDATE daily_missions SET day = day - 1");
        tx.Commit();
    });

    auto start = Start(player, 1);
    auto info = player.Post("game/game_end", EmptyEnd(start["game_key"], 1));
    ASSERT_EQ(info.value("code", -1), 0);
    const auto& mission = info["data"]["daily_mission_info"]["user_mission"][0];
    // The old count was at the goal, so a value of 1 shows that the new day did not build on it.
    EXPECT_EQ(mission["mission_value"], 1);
    // With a goal of one match the new day's first match already completes the mission; with a
    // higher goal it cannot.
    const int complete = games->goal <= 1 ? 1 : 0;
    EXPECT_EQ(mission["is_complete"], complete);
    EXPECT_EQ(mission["is_claim"], complete);
}

TEST_P(MatchTest, ABetterRankTierPaysItsRewardTheFirstTimeOnly) {
    auto first = NewPlayer(*_server);
    auto second = NewPlayer(*_server);
    // Plays one match on one card and returns the answer's data. Scores add up over matches, so
    // each call raises the player's total on the board.
    auto play = [&](const Player& player, int score) {
        auto start = Start(player, 1);
        auto body = EmptyEnd(start["game_key"], 1);
        body["score"] = score;
        body["count_marking"] = 3;
        _server->AdvanceClock(2 * kBall);  // the two balls the third mark needs
        auto end = player.Post("game/game_end", body);
        EXPECT_EQ(end.value("code", -1), 0) << end.dump();
        return end["data"];
    };
    // Alone on the board the first player is the top 100 %: the lowest tier, nothing paid.
    EXPECT_EQ(play(first, 10)["user_rank_tier"]["is_rewarded"], 0);
    // With 5 points against 10 the second player is last of two, which is the top 100 % again and
    // therefore tier 0.
    EXPECT_EQ(play(second, 5)["user_rank_tier"]["tier"], 0);

    // First of two is the top 50 %.
    auto better = play(first, 10)["user_rank_tier"];
    const int tier = better["tier"];
    // The expected tier is taken from the same steps the server uses, so a change in the tables
    // does not break the test.
    EXPECT_EQ(tier, server::rules::TierFor(50, Tables().RankSteps()));
    EXPECT_EQ(better["is_rewarded"], 1);
    // One tier can have several steps, so reward_tier is needed to find the one that was paid.
    const auto* step = server::rules::FindStep(Tables().RankSteps(), tier, better["reward_tier"]);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(better["reward_list"].size(), step->rewards.size());
    EXPECT_EQ(better["reard_percent"], std::to_string(step->rankPercent));

    auto again = play(first, 10);
    EXPECT_EQ(again["user_rank_tier"]["tier"], tier);
    // The first player is still first of two, so the tier is unchanged and must not pay again.
    EXPECT_EQ(again["user_rank_tier"]["is_rewarded"], 0);
    EXPECT_EQ(again["user"]["tier"], tier);
    EXPECT_EQ(again["postRankInfo"]["my_rank"], 1);
    EXPECT_EQ(again["postRankInfo"]["count_total_user"], 2);
    ASSERT_EQ(again["postRankInfo"]["ranking_list"].size(), 2u);
    EXPECT_EQ(again["postRankInfo"]["ranking_list"][1]["uid"], second.uid);
}

// One tally to be refused: `change` is laid over a possible one, and `name` tells in a failure
// message which case it was.
struct ImpossibleEnd {
    const char* name;
    json change;
};

TEST_P(MatchTest, AnImpossibleTallyChangesNothing) {
    // Some cases break a rule of play and others a limit of the format. 70 marks would fit on four
    // cards of 25 squares, but no ball has been called. Four marks are just the four centres, so
    // they cannot hold three bingos. Piece 16 is one past the last, 15, and 1LL << 40 does not fit
    // into 32 bits.
    const ImpossibleEnd cases[] = {
        {"more marks than the balls called so far", {{"count_marking", 70}}},
        {"more bingos than the marks allow", {{"count_marking", 4}, {"count_bingo", 3}}},
        {"power-ups beyond the stock", {{"item_index_list", {6, 6, 6, 6}}}},
        {"a power-up that does not exist", {{"item_index_list", {9}}}},
        {"a negative score", {{"score", -1}}},
        {"a huge score", {{"score", 2000000000}}},
        {"a number beyond the wire's range", {{"score", 1LL << 40}}},
        {"a piece out of range", {{"part_no_array", {16}}}},
        {"an unknown puzzle", {{"puzzle_no", 999}}},
        {"a score that is not a number", {{"score", "lots"}}},
    };
    auto player = NewPlayer(*_server);
    auto start = Start(player, 4);
    auto before = player.User();
    for (const auto& c : cases) {
        // The base is a tally that is possible at any time, so it is the change that has to bring
        // the refusal.
        auto body = EmptyEnd(start["game_key"], 4);
        body.update(c.change);
        EXPECT_NE(player.Post("game/game_end", body).value("code", 0), 0) << c.name;
    }
    EXPECT_EQ(player.User(), before);
    // The refusals left the match open: the possible tally still settles it.
    EXPECT_EQ(player.Post("game/game_end", EmptyEnd(start["game_key"], 4)).value("code", -1), 0);
}

// The marks a tally may claim grow by one a card with each ball called: a ball is called after
// a whole interval, not before.
TEST_P(MatchTest, EachCalledBallAllowsOneMoreMark) {
    auto player = NewPlayer(*_server);
    auto start = Start(player, 1);
    // One card's tally with the given number of marks, the centre included.
    auto marks = [&](int marks) {
        auto body = EmptyEnd(start["game_key"], 1);
        body["count_marking"] = marks;
        return body;
    };
    // 21 less 3.5 seconds is 17.5, or two whole intervals of 7. That allows the centre and two
    // balls, three marks, so four are refused.
    _server->AdvanceClock(3 * kBall - kBall / 2);  // two balls called, the third half way
    EXPECT_NE(player.Post("game/game_end", marks(4)).value("code", 0), 0) << "the centre and three balls";
    _server->AdvanceClock(kBall / 2);  // the third ball
    // At 21 seconds the limit is 1 + 3 = 4. The refused five must be sent before the accepted
    // four, because an accepted tally closes the match.
    EXPECT_NE(player.Post("game/game_end", marks(5)).value("code", 0), 0) << "the centre and four balls";
    auto end = player.Post("game/game_end", marks(4));
    EXPECT_EQ(end.value("code", -1), 0) << end.dump();
}

// The numbers of the cards a start dealt, and the best three balls for them: those on the most
// cards, each daubed on every card holding it in a real match's order of experience.
struct DealtCards {
    // Turns each dealt card into a set of its 24 numbers and picks the three numbers found on the
    // most cards.
    explicit DealtCards(const json& start) {
        for (const auto& card : start["bingo_data"]) {
            std::set<int> numbers;
            for (const char* column : {"B", "I", "N", "G", "O"})
                for (int n : card[column]) numbers.insert(n);
            cards.push_back(numbers);
        }
        std::map<int, int> shares;
        for (const auto& card : cards)
            for (int n : card) ++shares[n];
        std::vector<std::pair<int, int>> byShare;
        for (auto [n, share] : shares) byShare.push_back({share, n});
        // Sorted in reverse by share first; among equal shares the higher number comes first,
        // which makes the choice the same on every run for the same cards.
        std::sort(byShare.rbegin(), byShare.rend());
        for (int i = 0; i < 3; ++i) best.push_back(byShare[i].second);
    }
    // Marks of the centres and the best three balls daubed everywhere.
    int Marks() const {
        // Starts with one centre a card; count then adds 1 for each card that holds the number.
        // Numbers on 4, 3 and 3 of four cards give 4 + 10 = 14 marks.
        int marks = static_cast<int>(cards.size());
        for (int n : best)
            for (const auto& card : cards) marks += card.count(n);
        return marks;
    }
    // The experience of daubing the best three balls on every card as they are called: the
    // n-th mark of a card earns n, the second, third and fourth card to daub a number 25, 50, 99 more.
    int Exp() const {
        static constexpr int bonus[] = {0, 0, 25, 50, 99};
        // Each card starts at 1 for its centre, so its first daub is the second mark and earns 2.
        std::vector<int> marks(cards.size(), 1);
        int exp = 0;
        for (int n : best) {
            int daubed = 0;
            // A ball on two cards that have only their centres earns 2 on the first and 2 + 25 on
            // the second, 29 in all. `daubed` starts again with each ball, while `marks` carries
            // on.
            for (std::size_t c = 0; c < cards.size(); ++c)
                if (cards[c].count(n)) exp += ++marks[c] + bonus[++daubed];
        }
        return exp;
    }
    std::vector<std::set<int>> cards;
    std::vector<int> best;
};

// A tally the dealt cards cannot have produced in the time the match had is refused whole;
// the match stays open and a real tally still settles it.
TEST_P(MatchTest, TheDealtCardsBoundWhatThreeBallsCanEarn) {
    auto player = NewPlayer(*_server);
    auto start = Start(player, 4);
    const DealtCards dealt(start);
    // The factor 1.4 is applied to the whole sum and the result cut to an integer; this is the
    // highest score the test expects to pass.
    const int best = static_cast<int>(dealt.Exp() * 1.4);  // perfect daubs
    // 24 seconds hold three intervals of 7 and 3 seconds more, well short of the fourth ball at
    // 28.
    _server->AdvanceClock(std::chrono::seconds(24));       // three balls called
    auto before = player.User();
    // Later updates win: the three-ball values replace those of EmptyEnd, and the case's change
    // replaces either.
    auto tally = [&](json change) {
        auto body = EmptyEnd(start["game_key"], 4);
        body.update({{"count_marking", dealt.Marks()}, {"count_remain_turn", 72}, {"puzzle_no", 1}});
        body.update(change);
        return body;
    };
    // Each case goes past one limit of these cards. The mark beyond Marks() comes without a free
    // daub to explain it, and a card with its centre and three balls has four marks, one short of
    // a line of five.
    const ImpossibleEnd impossible[] = {
        {"a level jump's score with double experience",
         {{"score", 3517}, {"item_index_list", {4}}, {"is_double_xp", 1}}},
        {"twice the best score", {{"score", 2 * best + 10}}},
        {"a mark beyond the cards' shared numbers", {{"count_marking", dealt.Marks() + 1}}},
        {"a bingo from three balls", {{"count_bingo", 1}}},
    };
    for (const auto& c : impossible)
        EXPECT_EQ(player.Post("game/game_end", tally(c.change)).value("code", -1), 6) << c.name;
    EXPECT_EQ(player.User(), before) << "nothing credited";

    // The highest possible score must pass on the same match, which shows that the limit is not
    // too tight and that the refusals did not close it.
    auto end = player.Post("game/game_end", tally({{"score", best}}));
    ASSERT_EQ(end.value("code", -1), 0) << end.dump();
    EXPECT_EQ(end["data"]["user"]["total_exp"], before["total_exp"].get<int>() + best);
}

// Tallies real three-ball matches produce, each on a match of its own.
TEST_P(MatchTest, RealThreeBallTalliesAreAccepted) {
    struct PossibleEnd {
        const char* name;
        int cards;
        std::function<json(const DealtCards&)> change;
    };
    // The changes are functions because the highest score depends on the cards, which are known
    // only after the start.
    const PossibleEnd possible[] = {
        {"the best three balls all missed", 4, [](const DealtCards&) { return json::object(); }},
        {"the best three balls, perfect", 4,
         [](const DealtCards& d) {
             return json{{"score", static_cast<int>(d.Exp() * 1.4)}};
         }},
        {"the best three balls with double experience", 4,
         [](const DealtCards& d) {
             // The doubling comes on top of the perfect factor: 50 experience gives 50 * 2 * 1.4 =
             // 140. The item and the flag are sent together.
             return json{{"score", static_cast<int>(d.Exp() * 2 * 1.4)}, {"item_index_list", {4}}, {"is_double_xp", 1}};
         }},
        {"a free daub on a number no ball called", 4,
         [](const DealtCards& d) {
             // The free daub adds one mark beyond the three balls. At best it is the fifth on a
             // card that has its centre and all three, and so earns 5.
             return json{{"count_marking", d.Marks() + 1},
                         {"score", static_cast<int>((d.Exp() + 5) * 1.4)},
                         {"item_index_list", {1}}};
         }},
        {"one card, three balls and a missed one", 1,
         [](const DealtCards&) {
             // 2 + 3 is what the card's second and third marks earn. The fourth mark's 4 is left
             // out, so the score is lower than the marks could bring.
             return json{{"count_marking", 4}, {"score", 2 + 3}};
         }},
    };
    for (const auto& c : possible) {
        // A new player for each case, so items used and points won in one do not reach the next.
        auto player = NewPlayer(*_server);
        auto start = Start(player, c.cards);
        const DealtCards dealt(start);
        _server->AdvanceClock(std::chrono::seconds(24));
        auto body = EmptyEnd(start["game_key"], c.cards);
        body.update({{"count_marking", dealt.Marks()}, {"count_remain_turn", 72}});
        body.update(c.change(dealt));
        auto end = player.Post("game/game_end", body);
        EXPECT_EQ(end.value("code", -1), 0) << c.name << ": " << end.dump();
    }
}

// Two servers on one database: matches settled on either, a player removed on one, and both
// then give every player the same board, the one the scores in the database make.
TEST_P(MatchTest, TwoServersAgreeOnTheRankingAfterChangesOnBoth) {
    auto second = StartServer(PlayServerEnv(), "second");
    const testing_server::ServerProcess* servers[] = {_server.get(), second.get()};
    std::vector<Player> players;
    // Sign-ins alternate between the servers: players 0, 2 and 4 on the first, 1, 3 and 5 on the
    // second.
    for (int i = 0; i < 6; ++i) players.push_back(NewPlayer(*servers[i % 2]));
    // `player` is a copy, so pointing it at another server does not change the list. Start, clock
    // and end all use the same server, as each has a clock of its own.
    auto play = [&](Player player, int on, int score) {
        player.server = servers[on];
        auto start = Start(player, 1);
        auto body = EmptyEnd(start["game_key"], 1);
        body["score"] = score;
        body["count_marking"] = 3;
        servers[on]->AdvanceClock(2 * kBall);  // the two balls the third mark needs
        auto end = player.Post("game/game_end", body);
        EXPECT_EQ(end.value("code", -1), 0) << end.dump();
    };
    // Ties on purpose: equal scores go by uid.
    const int firstScores[] = {6, 8, 6, 10, 8, 6};
    for (int i = 0; i < 6; ++i) play(players[i], i % 2, firstScores[i]);
    // Then changes on the other server than before, a new tie among them.
    play(players[0], 1, 2);
    play(players[5], 0, 4);
    // The points won now add up to 8, 8, 16, 10, 8 and 10: players 0, 1 and 4 tie, and so do 3 and
    // 5 until 3 is removed.
    play(players[2], 0, 10);
    Player removed = players[3];
    removed.server = servers[0];
    // Player 3 signed in and played on the second server, so a removal on the first tests whether
    // the second notices.
    ASSERT_EQ(removed.Post("admin/reset_user", {{"password", testing_server::kTestAdminPassword}}).value("code", -1),
              0);
    players.erase(players.begin() + 3);

    std::vector<std::pair<std::int64_t, std::int64_t>> order;  // (-score, uid), as the database has them
    // With the score negated, a plain ascending sort puts the highest score first and the lower
    // uid first among equals.
    for (const auto& row : OpenStore()->Read("SELECT score, uid FROM players WHERE score > 0", {}))
        order.push_back({-row.Int(0), row.Int(1)});
    std::sort(order.begin(), order.end());
    ASSERT_EQ(order.size(), 5u);
    for (const auto& player : players) {
        json boards[2];
        // Both servers are asked for the same player, so the two boards must match in full, the
        // player's own rank included.
        for (int on = 0; on < 2; ++on) {
            Player asking = player;
            asking.server = servers[on];
            auto info = asking.Post("lobby/game_info");
            ASSERT_EQ(info.value("code", -1), 0) << info.dump();
            boards[on] = info["data"]["rank_info"];
        }
        EXPECT_EQ(boards[0], boards[1]) << "player " << player.uid;
        const auto mine = std::find_if(order.begin(), order.end(),
                                       [&](const auto& entry) { return std::to_string(entry.second) == player.uid; });
        // The distance from the start counts from 0 and ranks count from 1.
        EXPECT_EQ(boards[1]["my_rank"], mine - order.begin() + 1) << "player " << player.uid;
        EXPECT_EQ(boards[1]["count_total_user"], 5);
        ASSERT_EQ(boards[1]["ranking_list"].size(), 5u);
        for (std::size_t place = 0; place < order.size(); ++place)
            EXPECT_EQ(boards[1]["ranking_list"][place]["uid"], std::to_string(order[place].second));
    }
}

// Every match test runs on each back end, as locking and transactions differ between them.
INSTANTIATE_TEST_SUITE_P(Backends, MatchTest, testing::ValuesIn(testing_server::Backends()),
                         testing_server::BackendName);
