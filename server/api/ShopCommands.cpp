// Power-up bundles bought with coins: the price is taken first, and never below zero.
#include "protocol/LobbyRecords.h"
#include "server/api/Api.h"
#include "server/api/MatchProgress.h"
#include "server/api/UserRecord.h"
#include "server/seed/GameTables.h"

namespace server {
namespace {

// Sells one product inside a single write transaction: the refusals return before Commit, so the
// payment and the drawn rewards are committed together or not at all.
Answer<ResPacketBuyItem> BuyItem(Context& ctx, const ReqPacketBuyItem& req) {
    const auto* product = seed::GameTables::Default().ShopItem(req.sid);
    if (!product) return Refused(Code::NotFound);

    return ctx.store.Write([&](Tx& tx) -> Answer<ResPacketBuyItem> {
        // Spend decides whether the price can be paid; when it returns false, nothing has been
        // drawn or granted yet.
        if (!Spend(tx, ctx.uid, {protocol::RewardType::Coin, 0, product->coinPrice}, "buy_item"))
            return Refused(Code::NotAllowed);
        auto rewards = DrawPowerUps(product->rewardAmount);
        PacketUserLevelUpInfo levelUp;
        GrantRewards(tx, ctx.uid, rewards, "buy_item", levelUp);

        ResPacketBuyItem answer;
        answer.data.reward_list = ToWire(rewards);
        // Loaded after the payment and the grant, in the same transaction, so the answer shows the
        // player with both applied.
        answer.data.user = *LoadUser(tx, ctx.uid);
        tx.Commit();
        return answer;
    });
}

}  // namespace

void RegisterShopCommands(Api& api) { api.Add<protocol::commands::BuyItem>(BuyItem); }

}  // namespace server
