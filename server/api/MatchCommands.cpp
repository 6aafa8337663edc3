// Opening and settling a match, and the puzzle completion reward.
#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "protocol/MatchRecords.h"
#include "protocol/WireNumbers.h"
#include "server/Settings.h"
#include "server/api/Api.h"
#include "server/api/MatchProgress.h"
#include "server/api/MissionProgress.h"
#include "server/api/UserRecord.h"
#include "server/db/Ids.h"
#include "server/db/Ledger.h"
#include "server/rules/MatchDeal.h"
#include "server/rules/TallyCheck.h"
#include "server/seed/GameTables.h"

namespace server {
namespace {

// The tables are reached through one accessor that returns a reference, so the rows that Puzzle
// points to can be used inside the transactions below.
const seed::GameTables& Tables() { return seed::GameTables::Default(); }

std::int64_t UnixMillis(std::chrono::system_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
}

// Cells are stored row first, but the packet wants one list per letter, so the column is the outer
// loop and each list runs from the top row down. The centre cell is left out, which makes N one
// number shorter than the other lists. The pointer array has five entries, so kCardSize must not
// grow past it.
PacketBingoDataInfo CardData(const rules::Card& card) {
    PacketBingoDataInfo data;
    std::vector<int>* columns[] = {&data.B, &data.I, &data.N, &data.G, &data.O};
    for (int c = 0; c < rules::kCardSize; ++c)
        for (int r = 0; r < rules::kCardSize; ++r)
            if (!(r == 2 && c == 2)) columns[c]->push_back(card.cells[r][c]);
    return data;
}

// Deals the cards, stores them with the player's current items as the open match, and only then
// fills in the answer. GameEnd later judges the result against that stored row, not against
// anything the client repeats about its cards.
Answer<ResPacketGameStart> GameStart(Context& ctx, const ReqPacketGameStart& req) {
    if (req.count_user_card < rules::kMinCards || req.count_user_card > rules::kMaxCards)
        return Refused(Code::BadRequest);

    // The temporary from PlayRandom lives until this statement ends, so a seeded engine stays
    // locked for the whole deal and is free again before the transaction starts.
    const auto deal = rules::DealMatch(req.count_user_card, Tables().Room(), PlayRandom());
    nlohmann::json cards = nlohmann::json::array();
    // This row-first array of cells is the stored format. GameEnd parses it back into the type of
    // Card::cells, so a change to one side must be made to the other.
    for (const auto& card : deal.cards) cards.push_back(card.cells);
    const std::string dealt = cards.dump();
    // A snapshot transaction, so starts of different players never conflict over the pages of
    // open_matches; two starts of one player write its one open_matches row and collide there.
    PacketGameStartInfo info;
    const bool started = ctx.store.WriteSnapshot([&](Tx& tx) {
        // Returning false skips Commit, so nothing is stored, and the caller turns it into
        // UnknownPlayer.
        if (!tx.QueryOne("SELECT 1 FROM players WHERE uid = ?", {ctx.uid})) return false;
        nlohmann::json stock = nlohmann::json::array();
        for (const auto& row : tx.Query("SELECT item_idx, count FROM player_items WHERE uid = ? AND count > 0 "
                                        "ORDER BY item_idx",
                                        {ctx.uid})) {
            // The same counts go to the client and into the stored stock, so the check at the end
            // of the match works from the items the player was shown at its start.
            info.user_item.push_back({static_cast<int>(row.Int(0)), static_cast<int>(row.Int(1))});
            stock.push_back({row.Int(0), row.Int(1)});
        }
        // A new match abandons any match the player left unsettled.
        info.game_key = static_cast<int>(NextId(tx, "match"));
        // There is one row per player, keyed by uid. On a conflict game_key is replaced along with
        // everything else, so a late result sent for the previous key matches no row and gets
        // NotFound.
        tx.Exec(
            "INSERT INTO open_matches (game_key, uid, card_count, cards, stock, started_ms) "
            "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (uid) DO UPDATE SET game_key = excluded.game_key, "
            "card_count = excluded.card_count, cards = excluded.cards, stock = excluded.stock, "
            "started_ms = excluded.started_ms",
            {info.game_key, ctx.uid, req.count_user_card, dealt, stock.dump(), UnixMillis(ctx.now)});
        tx.Commit();
        return true;
    });
    if (!started) return Refused(Code::UnknownPlayer);

    for (const auto& card : deal.cards) info.bingo_data.push_back(CardData(card));
    info.count_user_card = req.count_user_card;
    info.count_player = deal.countPlayer;
    info.count_card = deal.countCard;
    info.count_remain_bingo = deal.countRemainBingo;
    info.reduce_start = deal.reduceStart;
    ResPacketGameStart answer;
    answer.data = std::move(info);
    return answer;
}

// Copies the client's claims without judging them. The flags become true for any nonzero value,
// which is why GameEnd first refuses anything but 0 and 1.
rules::Tally TallyOf(const ReqPacketGameEnd& req) {
    rules::Tally tally;
    tally.score = req.score;
    tally.countBingo = req.count_bingo;
    tally.countRemainTurn = req.count_remain_turn;
    tally.countMarking = req.count_marking;
    tally.itemIndexList.assign(req.item_index_list.begin(), req.item_index_list.end());
    tally.isDoubleXp = req.is_double_xp != 0;
    tally.isDoubleCoin = req.is_double_coin != 0;
    tally.addCoin = req.add_coin;
    tally.partNoArray.assign(req.part_no_array.begin(), req.part_no_array.end());
    return tally;
}

// Settles the open match once: taking it out of open_matches inside the transaction means a
// replay, or a copy racing this one, finds no match. A refusal rolls everything back.
// Every decision rests on this player's own rows, which the settlement also writes (the match,
// the player, missions, rank progress, puzzle, ledger balances), so a snapshot transaction keeps
// it exactly-once; the ranking it reads moves with every other settlement and must not make
// them conflict.
Answer<ResPacketGameEnd> GameEnd(Context& ctx, const ReqPacketGameEnd& req) {
    if ((req.is_double_xp != 0 && req.is_double_xp != 1) || (req.is_double_coin != 0 && req.is_double_coin != 1))
        return Refused(Code::BadRequest);

    const auto ranks = ctx.ranks.Current(ctx.store);  // never inside the write: it would hold up the writer
    PacketGameEndInfo info;
    const auto refused = ctx.store.WriteSnapshot([&](Tx& tx) -> std::optional<Code> {
        // The delete also hands back the stored match, so claiming and reading it are one step.
        // The uid in the condition keeps a player from settling a match of someone else by its
        // key. A refusal further down leaves the row in place, so the match can still be settled
        // by another request.
        auto taken = tx.QueryOne(
            "DELETE FROM open_matches WHERE game_key = ? AND uid = ? "
            "RETURNING card_count, cards, stock, started_ms",
            {req.game_key, ctx.uid});
        if (!taken) return Code::NotFound;
        const auto* puzzle = Tables().Puzzle(req.puzzle_no);
        if (!puzzle) return Code::BadRequest;
        // The player's level and the pieces of this puzzle it holds, in one read.
        auto player = tx.QueryOne(
            "SELECT p.level, pp.pieces FROM players p LEFT JOIN puzzle_pieces pp "
            "ON pp.uid = p.uid AND pp.pid = ? WHERE p.uid = ?",
            {puzzle->pid, ctx.uid});
        if (!player) return Code::BadRequest;
        if (player->Int(0) < puzzle->unlockLevel) return Code::NotAllowed;

        const auto cardCount = taken->Int(0);
        rules::OpenMatch match;
        // Turns the stored JSON back into the dealt cards and the item counts by id, in the shapes
        // GameStart wrote: nested cells, and pairs of id and count.
        for (const auto& cells : nlohmann::json::parse(taken->Text(1)))
            match.cards.push_back({cells.get<decltype(rules::Card::cells)>()});
        for (const auto& entry : nlohmann::json::parse(taken->Text(2)))
            match.stock[entry[0].get<int>()] = entry[1].get<std::int64_t>();
        match.startedAt = rules::TimePoint(std::chrono::milliseconds(taken->Int(3)));

        rules::TallyContext context;
        context.ballSeconds = ctx.settings.ballSeconds;
        context.itemKinds = Tables().ItemKinds();
        context.countBonus = puzzle->countBonus;
        context.maxPuzzle = puzzle->maxPuzzle;
        if (!player->IsNull(1)) context.unlockedPieces = nlohmann::json::parse(player->Text(1)).get<std::vector<int>>();
        auto tally = TallyOf(req);
        // A set result is a refusal. The check has to come before the writes, because everything
        // below credits the score, coins, bingos and pieces exactly as the request states them.
        if (rules::CheckTally(match, tally, context, ctx.now)) return Code::NotAllowed;

        // Repeated items are summed so that each kind makes one ledger change. A list of 2, 5, 2
        // takes two of item 2 and one of item 5.
        std::map<int, std::int64_t> uses;
        for (int id : req.item_index_list) ++uses[id];
        // The stock checked above dates from the start of the match, while the ledger looks at the
        // balance now. Items spent elsewhere in the meantime are refused here, and the match stays
        // open.
        for (auto [id, count] : uses)
            if (!Ledger::Change(tx, ctx.uid, Asset::Item, -count, "match_use", id)) return Code::NotAllowed;

        std::vector<rules::Reward> rewards;
        if (req.add_coin > 0) rewards.push_back({protocol::RewardType::Coin, 0, req.add_coin});
        // Indexing adds a zero entry when no chest was used, so this must stay after the loop that
        // charges the items. Two chests with the option at 3 make six draws.
        auto chestItems =
            DrawPowerUps(uses[protocol::Wire(ItemType::Chest)] * Tables().OptionInt("CHEST_REWARD_ITEMS", 1));
        rewards.insert(rewards.end(), chestItems.begin(), chestItems.end());
        // GrantExp assigns the whole level-up record, and GrantRewards then folds further
        // level-ups into it. In the other order the assignment would wipe out what was folded in.
        info.user_level_up_info = GrantExp(tx, ctx.uid, req.score);
        GrantRewards(tx, ctx.uid, rewards, "match", info.user_level_up_info);
        // The card count comes from the stored match, while the bingo count is the one that passed
        // the check.
        tx.Exec(
            "UPDATE players SET count_bingo = count_bingo + ?, count_game = count_game + 1, "
            "count_card = count_card + ? WHERE uid = ?",
            {req.count_bingo, cardCount, ctx.uid});

        // StorePuzzle replaces both the list and the rewarded flag, so the new pieces are first
        // merged with those already held. A match that brought no piece must skip this, or it
        // would clear the flag of a puzzle whose reward was collected.
        if (!req.part_no_array.empty()) {
            auto pieces = context.unlockedPieces;
            pieces.insert(pieces.end(), req.part_no_array.begin(), req.part_no_array.end());
            std::sort(pieces.begin(), pieces.end());
            StorePuzzle(tx, ctx.uid, puzzle->pid, pieces, false);
        }

        AdvanceMissions(tx, ctx.uid, ctx.now, "GAME", 1);
        AdvanceMissions(tx, ctx.uid, ctx.now, "BINGO", req.count_bingo);
        // One marking per card does not count towards the mission: 30 markings on 3 cards advance
        // it by 27. A result of zero or less is ignored by AdvanceMissions.
        AdvanceMissions(tx, ctx.uid, ctx.now, "DAUB", req.count_marking - cardCount);
        AdvanceMissions(tx, ctx.uid, ctx.now, "ITEM_USE", static_cast<std::int64_t>(req.item_index_list.size()));
        // This reads the score and level back from the player's row, so it has to follow the
        // experience and reward grants to place the player by the new values.
        info.user_rank_tier = UpdateRankTier(tx, *ranks, ctx.uid);
        tx.Commit();
        return std::nullopt;
    });
    if (refused) return Refused(*refused);

    // Read once the settlement is on disk, outside the serialised writes.
    Tx read = ctx.store.BeginRead();
    auto user = LoadUser(read, ctx.uid);
    if (!user) return Refused(Code::UnknownPlayer);  // reset in between
    info.user = std::move(*user);
    // The board uses the same ranking as the tier above, combined with the score just read, so
    // both parts of the answer rest on one view of the other players.
    info.postRankInfo = RankBoard(read, *ranks, ctx.uid, info.user.score);
    info.user_puzzle_info = PuzzleInfo(read, ctx.uid);
    info.daily_mission_info = MissionInfo(read, ctx.uid, ctx.now);
    read.Commit();

    ResPacketGameEnd answer;
    answer.data = std::move(info);
    return answer;
}

// Pays out a completed puzzle once. The check of the flag, the grant and the setting of the flag
// share one write transaction, so either all of it is stored or none.
Answer<ResPacketGamePuzzleClaim> PuzzleClaim(Context& ctx, const ReqPacketGamePuzzleClaim& req) {
    const auto* puzzle = Tables().Puzzle(req.puzzle_no);
    if (!puzzle) return Refused(Code::NotFound);

    return ctx.store.Write([&](Tx& tx) -> Answer<ResPacketGamePuzzleClaim> {
        auto record = tx.QueryOne("SELECT pieces, is_rewarded FROM puzzle_pieces WHERE uid = ? AND pid = ?",
                                  {ctx.uid, puzzle->pid});
        // A player without a row has no piece of this puzzle, and is refused in the same way as
        // one who already collected the reward.
        if (!record || record->Int(1) != 0) return Refused(Code::NotAllowed);
        auto pieces = nlohmann::json::parse(record->Text(0)).get<std::vector<int>>();
        // Completion is judged by the number of stored pieces: with maxPuzzle at 9, a list of 8 is
        // refused.
        if (static_cast<int>(pieces.size()) < puzzle->maxPuzzle) return Refused(Code::NotAllowed);

        PacketUserLevelUpInfo levelUp;
        GrantRewards(tx, ctx.uid, puzzle->rewards, "puzzle", levelUp);
        // The pieces are written back unchanged; only the flag moves. It must be set before
        // PuzzleInfo runs below, so that the answer shows the reward as collected.
        StorePuzzle(tx, ctx.uid, puzzle->pid, pieces, true);

        ResPacketGamePuzzleClaim answer;
        answer.data.reward_list = ToWire(puzzle->rewards);
        answer.data.user_puzzle_info = PuzzleInfo(tx, ctx.uid);
        answer.data.user = *LoadUser(tx, ctx.uid);
        tx.Commit();
        return answer;
    });
}

}  // namespace

void RegisterMatchCommands(Api& api) {
    api.Add<protocol::commands::GameStart>(GameStart);
    api.Add<protocol::commands::GameEnd>(GameEnd);
    api.Add<protocol::commands::GamePuzzleClaim>(PuzzleClaim);
}

}  // namespace server
