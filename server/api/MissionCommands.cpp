// Collecting a finished daily mission's reward.
#include "protocol/LobbyRecords.h"
#include "server/api/Api.h"
#include "server/api/MatchProgress.h"
#include "server/api/MissionProgress.h"
#include "server/api/UserRecord.h"
#include "server/seed/GameTables.h"

namespace server {
namespace {

// The table is searched before the transaction opens, so an unknown mission is refused without
// taking the writer.
Answer<ResPacketDailyMissionReward> GetDailyMissionReward(Context& ctx, const ReqPacketDailyMissionReward& req) {
    const seed::MissionRow* mission = nullptr;
    for (const auto& row : seed::GameTables::Default().Missions())
        if (row.mid == req.mid) mission = &row;
    if (!mission) return Refused(Code::NotFound);

    return ctx.store.Write([&](Tx& tx) -> Answer<ResPacketDailyMissionReward> {
        // Marking the mission as collected comes first and decides whether anything is paid. It
        // shares the transaction with the grant, so a grant that throws also undoes the mark and
        // the reward can be asked for again.
        if (!CollectMission(tx, ctx.uid, ctx.now, mission->mid)) return Refused(Code::NotAllowed);
        PacketUserLevelUpInfo levelUp;
        GrantRewards(tx, ctx.uid, mission->rewards, "daily_mission", levelUp);
        tx.Exec("UPDATE players SET count_mission = count_mission + 1 WHERE uid = ?", {ctx.uid});

        ResPacketDailyMissionReward answer;
        answer.data.reward_list = ToWire(mission->rewards);
        // Read after the mark was set, so the mission already shows as collected in the answer. A
        // level-up paid here is visible only through the user record.
        answer.data.daily_mission_info = MissionInfo(tx, ctx.uid, ctx.now);
        answer.data.user = *LoadUser(tx, ctx.uid);
        tx.Commit();
        return answer;
    });
}

}  // namespace

void RegisterMissionCommands(Api& api) { api.Add<protocol::commands::DailyMissionReward>(GetDailyMissionReward); }

}  // namespace server
