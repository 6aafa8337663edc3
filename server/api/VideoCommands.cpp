// Rewards for watched videos: power-ups before a match, the coin gift, the power-up gift and
// daily-bingo balls. Each kind is capped per day; a request that
// names its video (`video_id`) is rewarded once for that video.
#include "protocol/LobbyRecords.h"
#include "protocol/WireNumbers.h"
#include "server/api/Api.h"
#include "server/api/LobbyDailyCounts.h"
#include "server/api/MatchProgress.h"
#include "server/api/UserRecord.h"

namespace server {
namespace {

// Measured in bytes: an id of 128 passes, one of 129 is refused before a transaction opens.
constexpr std::size_t kMaxVideoId = 128;

const seed::GameTables& Tables() { return seed::GameTables::Default(); }

// Call it once per video and keep the list: the power-up kinds come from a draw, so a second call
// need not match what was granted.
std::vector<rules::Reward> VideoRewards(int type) {
    switch (type) {
        case protocol::VideoPlace::PowerUpOffer: return DrawPowerUps(Tables().OptionInt("AD_POWERUP_ITEMS", 1));
        case protocol::VideoPlace::CoinShop: return Tables().OptionRewards("AD_SHOP_COIN");
        case protocol::VideoPlace::PowerUpShop: return DrawPowerUps(Tables().OptionInt("AD_SHOP_ITEMS", 3));
        case protocol::VideoPlace::DailyBingoBalls:
            return {{protocol::RewardType::Ball, 0, Tables().OptionInt("AD_BALL", 3)}};
        // AdReward turns other types away first; an empty list would grant nothing.
        default: return {};
    }
}

// Only ad networks that name their videos send `video_id`; the client's own request record
// has no such member.
struct AdRewardRequest : ReqPacketAdReward {
    std::optional<std::string> video_id;
    WIRE_FIELDS_OF(ReqPacketAdReward, video_id)
};

Answer<ResPacketAdReward> AdReward(Context& ctx, const AdRewardRequest& req) {
    using protocol::VideoPlace::PowerUpOffer, protocol::VideoPlace::CoinShop, protocol::VideoPlace::PowerUpShop,
        protocol::VideoPlace::DailyBingoBalls;
    if (req.type != PowerUpOffer && req.type != CoinShop && req.type != PowerUpShop && req.type != DailyBingoBalls)
        return Refused(Code::BadRequest);
    // A missing id and an empty one are treated alike: the once-per-video check is skipped and the
    // daily cap alone limits the reward.
    const std::string videoId = req.video_id.value_or("");
    if (videoId.size() > kMaxVideoId) return Refused(Code::BadRequest);

    return ctx.store.Write([&](Tx& tx) -> Answer<ResPacketAdReward> {
        if (!tx.QueryOne("SELECT 1 FROM players WHERE uid = ?", {ctx.uid})) return Refused(Code::UnknownPlayer);
        // The insert is also the test: a repeat meets the existing (uid, video_id) row, inserts 0
        // rows and is refused, while another player may still use the same id. If the cap below
        // refuses, the rollback removes this row too, so the video can be claimed later.
        if (!videoId.empty() && tx.Exec("INSERT INTO rewarded_videos (uid, video_id, at) VALUES (?, ?, ?) "
                                        "ON CONFLICT (uid, video_id) DO NOTHING",
                                        {ctx.uid, videoId, UnixSeconds(ctx.now)}) == 0)
            return Refused(Code::AlreadyDone);
        if (RemainVideos(tx, ctx.uid, ctx.now, req.type) <= 0) return Refused(Code::NotAllowed);

        auto rewards = VideoRewards(req.type);
        PacketUserLevelUpInfo levelUp;
        GrantRewards(tx, ctx.uid, rewards, "video", levelUp);
        // Counted in the transaction that grants, so the reward and its use of the cap stand or
        // fall together.
        CountDaily(tx, ctx.uid, ctx.now, "video_" + std::to_string(req.type));
        tx.Exec(
            "INSERT INTO video_totals (uid, total) VALUES (?, 1) "
            "ON CONFLICT (uid) DO UPDATE SET total = video_totals.total + 1",
            {ctx.uid});

        // Filled after the grant and the count, so the answer shows the state this reward leaves.
        ResPacketAdReward answer;
        answer.data.reward_list = ToWire(rewards);
        answer.data.remain_ad_shop_coin =
            static_cast<int>(RemainVideos(tx, ctx.uid, ctx.now, protocol::VideoPlace::CoinShop));
        answer.data.remain_ad_shop_item =
            static_cast<int>(RemainVideos(tx, ctx.uid, ctx.now, protocol::VideoPlace::PowerUpShop));
        // The check at the top of this transaction found the player, so there is a record to
        // dereference. It has to be read before Commit, after which tx accepts no statements.
        answer.data.user = *LoadUser(tx, ctx.uid);
        tx.Commit();
        return answer;
    });
}

}  // namespace

void RegisterVideoCommands(Api& api) { api.Add<protocol::commands::AdReward>(AdReward); }

}  // namespace server
