// The daily bingo: one card per player per day, one server-drawn ball per call, a ball spent
// per call, a reward for every completed line.
#include <nlohmann/json.hpp>

#include "protocol/MatchRecords.h"
#include "server/api/Api.h"
#include "server/api/MatchProgress.h"
#include "server/api/MissionProgress.h"
#include "server/api/UserRecord.h"
#include "server/db/Ledger.h"
#include "server/rules/DailyCard.h"
#include "server/seed/GameTables.h"

namespace server {
namespace {

// Runs a once-a-day bingo card for the signed-in player: reading the lobby state deals or loads
// the card, and calling a ball spends one, marks the card and pays for the lines it completes.
// Both handlers do their work in one write transaction and pass through TodayCard first, since it
// may deal the card and grant the balls that the later steps count or spend. The card is kept as
// JSON in the player's single daily_bingo row, beside a line count that the friends' ranking
// reads.
const seed::GameTables& Tables() { return seed::GameTables::Default(); }

nlohmann::json Save(const rules::DailyCard& card) {
    return {{"base", card.base}, {"marked", card.marked}, {"drawn", card.drawn}, {"lines", card.lines}};
}

// Reads back the keys that Save writes. `at` throws on a missing key, so a field added to both
// also has to cope with cards stored earlier the same day.
rules::DailyCard Load(const std::string& text) {
    auto json = nlohmann::json::parse(text);
    rules::DailyCard card;
    json.at("base").get_to(card.base);
    json.at("marked").get_to(card.marked);
    json.at("drawn").get_to(card.drawn);
    json.at("lines").get_to(card.lines);
    return card;
}

// One row per player, so a new day overwrites the old card. The lines column repeats
// card.lines.size() to let FriendsRanking sort in SQL without parsing cards.
void Store(Tx& tx, std::int64_t uid, std::int64_t day, const rules::DailyCard& card) {
    tx.Exec(
        "INSERT INTO daily_bingo (uid, day, card, lines) VALUES (?, ?, ?, ?) ON CONFLICT (uid) DO UPDATE "
        "SET day = excluded.day, card = excluded.card, lines = excluded.lines",
        {uid, day, Save(card).dump(), static_cast<std::int64_t>(card.lines.size())});
}

// Today's card; the first use of a day deals it and grants the day's balls. Every player
// gets the day's same numbers (dealt from the day), so friends race on one card; the balls
// each player calls are drawn at random.
rules::DailyCard TodayCard(Tx& tx, std::int64_t uid, rules::TimePoint now) {
    const auto day = rules::DayNumber(now);
    auto row = tx.QueryOne("SELECT day, card FROM daily_bingo WHERE uid = ?", {uid});
    if (row && row->Int(0) == day) return Load(row->Text(1));
    // The seed depends on the day alone; mixing in the uid would give each player a different
    // card.
    rules::Random dayDeal(static_cast<std::uint64_t>(day) * 0x9E3779B97F4A7C15ULL);
    auto card = rules::NewDailyCard(dayDeal);
    // The stored row is also what stops the day's balls being granted twice: later calls today
    // return at the check above.
    Store(tx, uid, day, card);
    PacketUserLevelUpInfo ignored;
    auto balls = Tables().OptionInt("DAILY_BINGO_BALL", 0);
    if (balls > 0) GrantRewards(tx, uid, {{protocol::RewardType::Ball, 0, balls}}, "daily_bingo_day", ignored);
    return card;
}

int Balls(Tx& tx, std::int64_t uid) {
    auto row = tx.QueryOne("SELECT ball FROM players WHERE uid = ?", {uid});
    return row ? static_cast<int>(row->Int(0)) : 0;
}

// The player and the friends by lines completed today; empty while the player has no friends.
std::vector<PacketRankInfoItem> FriendsRanking(Tx& tx, std::int64_t uid, std::int64_t day) {
    // The join matches on today's day, so a friend whose row is from an earlier day counts as 0
    // lines.
    std::vector<PacketRankInfoItem> ranking;
    auto rows = tx.Query(
        "SELECT p.uid, p.nickname, p.fb_uid, COALESCE(d.lines, 0) AS today FROM players p "
        "LEFT JOIN daily_bingo d ON d.uid = p.uid AND d.day = ? "
        "WHERE p.uid = ? OR p.uid IN (SELECT friend_uid FROM friends WHERE uid = ?) "
        "ORDER BY today DESC, p.uid ASC",
        {day, uid, uid});
    // The query includes the player's own row, so a single row means no friends.
    if (rows.size() < 2) return ranking;
    int rank = 0;
    // Ties still get separate ranks, the lower uid first: line counts 3, 3, 1 rank as 1, 2, 3.
    for (const auto& row : rows)
        ranking.push_back({row.Text(1), std::to_string(row.Int(0)), row.Text(2), ++rank, static_cast<int>(row.Int(3))});
    return ranking;
}

// The line number counts from 1 within the day: the fifth line reads DAILY_BINGO_REWARD_5, the
// sixth and later DAILY_BINGO_REWARD_MORE.
std::vector<rules::Reward> LineReward(int lineNumber) {
    auto key =
        lineNumber <= 5 ? "DAILY_BINGO_REWARD_" + std::to_string(lineNumber) : std::string("DAILY_BINGO_REWARD_MORE");
    return Tables().OptionRewards(key);
}

Answer<ResPacketGetDailyBingoData> GetDailyBingoData(Context& ctx, const ReqPacketGetDailyBingoData&) {
    return ctx.store.Write([&](Tx& tx) -> Answer<ResPacketGetDailyBingoData> {
        if (!tx.QueryOne("SELECT 1 FROM players WHERE uid = ?", {ctx.uid})) return Refused(Code::UnknownPlayer);
        auto card = TodayCard(tx, ctx.uid, ctx.now);
        ResPacketGetDailyBingoData answer;
        answer.data.user_ball = Balls(tx, ctx.uid);
        answer.data.total_bingo_count = static_cast<int>(card.lines.size());
        answer.data.base_map = card.base;
        answer.data.marked_map = card.marked;
        answer.data.remain_time = rules::SecondsToMidnight(ctx.now);
        answer.data.rank_list = FriendsRanking(tx, ctx.uid, rules::DayNumber(ctx.now));
        // Needed although this is a read for the client: the first request of a day has dealt the
        // card and granted balls.
        tx.Commit();
        return answer;
    });
}

Answer<ResPacketCallBall> CallABall(Context& ctx, const ReqPacketCallBall&) {
    return ctx.store.Write([&](Tx& tx) -> Answer<ResPacketCallBall> {
        if (!tx.QueryOne("SELECT 1 FROM players WHERE uid = ?", {ctx.uid})) return Refused(Code::UnknownPlayer);
        auto card = TodayCard(tx, ctx.uid, ctx.now);
        // Taken before the call adds its lines, as the reward numbering below starts from it.
        const int linesBefore = static_cast<int>(card.lines.size());
        if (!Ledger::Change(tx, ctx.uid, Asset::Ball, -1, "daily_bingo_call")) return Refused(Code::NotAllowed);
        auto call = rules::CallBall(card, PlayRandom());
        // Returns without reaching Commit, so the ball taken above is not committed as spent.
        if (!call) return Refused(Code::NotAllowed);  // every number of the day is called already
        Store(tx, ctx.uid, rules::DayNumber(ctx.now), card);

        PacketCallBallData data;
        PacketUserLevelUpInfo levelUp;
        for (std::size_t i = 0; i < call->newLines.size(); ++i) {
            auto rewards = LineReward(linesBefore + static_cast<int>(i) + 1);
            GrantRewards(tx, ctx.uid, rewards, "daily_bingo_line", levelUp);
            data.reward_array.push_back({ToWire(rewards)});
        }
        AdvanceMissions(tx, ctx.uid, ctx.now, "DAILY_BALL", 1);

        // Read after the rewards, so balls won by this call's lines are included.
        data.user_ball = Balls(tx, ctx.uid);
        data.ball_number = call->number;
        data.marked = call->marked;
        data.selected_row = call->row;
        data.selected_column = call->column;
        data.total_bingo_count = call->totalLines;
        data.bingo_line_array = call->newLines;
        data.base_map = card.base;
        data.marked_map = card.marked;
        data.user = *LoadUser(tx, ctx.uid);
        data.daily_mission_info = MissionInfo(tx, ctx.uid, ctx.now);
        tx.Commit();

        ResPacketCallBall answer;
        answer.data = std::move(data);
        return answer;
    });
}

}  // namespace

void RegisterDailyBingoCommands(Api& api) {
    api.Add<protocol::commands::GetDailyBingoData>(GetDailyBingoData);
    api.Add<protocol::commands::CallBall>(CallABall);
}

}  // namespace server
