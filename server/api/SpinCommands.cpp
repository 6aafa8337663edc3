// The daily wheels: free once a day, one video spin a day, coin spins at the price of the
// wheel the player's level opens. The prize is drawn here from the slots' weights.
#include "protocol/LobbyRecords.h"
#include "protocol/WireNumbers.h"
#include "server/api/Api.h"
#include "server/api/LobbyDailyCounts.h"
#include "server/api/MatchProgress.h"
#include "server/api/MissionProgress.h"
#include "server/api/UserRecord.h"
#include "server/rules/WeightedDraw.h"

namespace server {
namespace {

constexpr int kFreeWheelTier = 0, kVideoWheelTier = 6;

const seed::GameTables& Tables() { return seed::GameTables::Default(); }

Answer<ResPacketLobbySpin> DailySpin(Context& ctx, const ReqPacketLobbySpin& req) {
    if (req.spin_type < protocol::SpinKind::Free || req.spin_type > protocol::SpinKind::Video)
        return Refused(Code::BadRequest);

    PacketLobbySpin data;
    const auto refused = ctx.store.Write([&](Tx& tx) -> std::optional<Code> {
        auto player = tx.QueryOne("SELECT level FROM players WHERE uid = ?", {ctx.uid});
        if (!player) return Code::UnknownPlayer;
        const int level = static_cast<int>(player->Int(0));

        const char* allowance = req.spin_type == protocol::SpinKind::Free    ? "free_spin"
                                : req.spin_type == protocol::SpinKind::Video ? "ad_spin"
                                                                             : nullptr;
        const char* limit = req.spin_type == protocol::SpinKind::Free ? "SPIN_FREE_DAILY" : "SPIN_AD_DAILY";
        if (allowance && DailyCount(tx, ctx.uid, ctx.now, allowance) >= Tables().OptionInt(limit, 1))
            return Code::NotAllowed;

        int tier = req.spin_type == protocol::SpinKind::Free    ? kFreeWheelTier
                   : req.spin_type == protocol::SpinKind::Video ? kVideoWheelTier
                                                                : Tables().CoinWheelTier(level);
        auto slots = Tables().Wheel(req.spin_type, tier);
        if (slots.empty()) return Code::NotFound;
        if (req.spin_type == protocol::SpinKind::Coin &&
            !Spend(tx, ctx.uid, {protocol::RewardType::Coin, 0, slots.front().spinPrice}, "coin_spin"))
            return Code::NotAllowed;

        std::vector<std::int64_t> weights;
        for (const auto& slot : slots) weights.push_back(slot.weight);
        const auto& won = slots[rules::DrawWeighted(weights, PlayRandom())];

        data.user_level_up_info = NoLevelUp(tx, ctx.uid);
        GrantRewards(tx, ctx.uid, {won.reward}, "daily_spin", data.user_level_up_info);
        if (allowance) CountDaily(tx, ctx.uid, ctx.now, allowance);
        AdvanceMissions(tx, ctx.uid, ctx.now, "SPIN", 1);
        data.reward_data = {won.spinNo, won.reward.type, won.reward.index, static_cast<int>(won.reward.amount)};
        tx.Commit();
        return std::nullopt;
    });
    if (refused) return Refused(*refused);

    // The ranking moves with every other player's matches: read once the spin is on disk, so
    // the spin's own transaction depends on this player's rows only.
    const auto ranks = ctx.ranks.Current(ctx.store);  // before the transaction takes a connection
    Tx read = ctx.store.BeginRead();
    auto user = LoadUser(read, ctx.uid);
    if (!user) return Refused(Code::UnknownPlayer);  // reset in between
    data.user = std::move(*user);
    data.rank_info = RankBoard(read, *ranks, ctx.uid, data.user.score);
    data.daily_mission_info = MissionInfo(read, ctx.uid, ctx.now);
    read.Commit();

    ResPacketLobbySpin answer;
    answer.data = std::move(data);
    return answer;
}

}  // namespace

void RegisterSpinCommands(Api& api) { api.Add<protocol::commands::LobbySpin>(DailySpin); }

}  // namespace server
