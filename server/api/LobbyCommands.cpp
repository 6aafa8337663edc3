// The lobby state: today's spins and videos, the rank board and tier, puzzles and missions.
#include "protocol/LobbyRecords.h"
#include "server/api/Api.h"
#include "server/api/LobbyDailyCounts.h"
#include "server/api/MatchProgress.h"
#include "server/api/MissionProgress.h"

namespace server {
namespace {

const seed::GameTables& Tables() { return seed::GameTables::Default(); }

Answer<ResPacketGetGameInfo> GameInfo(Context& ctx, const ReqPacketGetGameInfo&) {
    const auto ranks = ctx.ranks.Current(ctx.store);  // before the transaction takes a connection
    Tx tx = ctx.store.BeginRead();
    auto player = tx.QueryOne("SELECT level, tier, score FROM players WHERE uid = ?", {ctx.uid});
    if (!player) return Refused(Code::UnknownPlayer);
    const int level = static_cast<int>(player->Int(0));

    PacketGetGameInfo info;
    info.is_user_free_spin = DailyCount(tx, ctx.uid, ctx.now, "free_spin") < Tables().OptionInt("SPIN_FREE_DAILY", 1);
    info.is_user_ad_spin = DailyCount(tx, ctx.uid, ctx.now, "ad_spin") < Tables().OptionInt("SPIN_AD_DAILY", 1);
    info.remain_ad_shop_coin = static_cast<int>(RemainVideos(tx, ctx.uid, ctx.now, protocol::VideoPlace::CoinShop));
    info.remain_ad_shop_item = static_cast<int>(RemainVideos(tx, ctx.uid, ctx.now, protocol::VideoPlace::PowerUpShop));
    if (auto total = tx.QueryOne("SELECT total FROM video_totals WHERE uid = ?", {ctx.uid}))
        info.count_user_total_ad = static_cast<int>(total->Int(0));
    info.user_spin_tier = Tables().CoinWheelTier(level);
    info.rank_info = RankBoard(tx, *ranks, ctx.uid, player->Int(2));
    info.user_puzzle_info = PuzzleInfo(tx, ctx.uid);

    // The tier as the last settlement left it; tiers are rewarded when a match or spin moves them.
    info.user_rank_tier.tier = static_cast<int>(player->Int(1));
    info.user_rank_tier.reward_tier = Tables().RewardTierFor(level);
    const auto* step = rules::FindStep(Tables().RankSteps(), info.user_rank_tier.tier, info.user_rank_tier.reward_tier);
    info.user_rank_tier.reard_percent = std::to_string(step ? step->rankPercent : 100);
    info.daily_mission_info = MissionInfo(tx, ctx.uid, ctx.now);

    ResPacketGetGameInfo answer;
    answer.data = std::move(info);
    return answer;
}

}  // namespace

void RegisterLobbyCommands(Api& api) { api.Add<protocol::commands::GetGameInfo>(GameInfo); }

}  // namespace server
