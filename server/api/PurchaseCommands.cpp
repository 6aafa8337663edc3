// Store purchases: the receipt must carry the receipt key's mac and name the product bought;
// each receipt is credited once, by its id, whatever server process receives it.
#include "protocol/JsonMapping.h"
#include "protocol/LobbyRecords.h"
#include "protocol/PurchaseReceipt.h"
#include "protocol/SpecTableRows.h"
#include "protocol/WireNumbers.h"
#include "server/Settings.h"
#include "server/api/Api.h"
#include "server/api/MatchProgress.h"
#include "server/api/UserRecord.h"
#include "server/seed/SeedTables.h"

namespace server {
namespace {

constexpr int kStarterPackSid = 1;  // the starter pack's row among the packs

// The rewards are kept in packet form so that they can be moved into the answer after the grant.
struct Product {
    double price = 0;
    std::vector<PacketCommonReward> rewards;
};

// Parses the whole table on each call and returns a copy of the first row with that product id.
// The table must exist, since the lookup's result is dereferenced directly.
template <class Row>
std::optional<Row> FindRow(std::string_view table, const std::string& productId) {
    auto rows = protocol::FromJson<std::vector<Row>>(*seed::Table(table));
    if (!rows) return std::nullopt;
    for (auto& row : *rows)
        if (row.product_id == productId) return row;
    return std::nullopt;
}

// What the product of that id and kind grants; none when the store tables have no such product.
std::optional<Product> FindProduct(const std::string& productId, int kind) {
    if (kind == protocol::PurchaseType::Coins) {
        auto row = FindRow<PacketSpecShopCoin>("shop_coin", productId);
        if (!row) return std::nullopt;
        return Product{row->price, {PacketCommonReward{protocol::RewardType::Coin, 0, row->coin}}};
    }
    // Both kinds of pack live in one table, so any other kind is turned away before the lookup.
    if (kind != protocol::PurchaseType::StarterPack && kind != protocol::PurchaseType::PowerPack) return std::nullopt;
    auto row = FindRow<PacketSpecStarterPack>("shop_starter", productId);
    // The two comparisons must agree: row 1 can be bought only as a starter pack and the other
    // rows only as power packs. Asking for row 1 as a power pack finds nothing.
    if (!row || (row->sid == kStarterPackSid) != (kind == protocol::PurchaseType::StarterPack)) return std::nullopt;
    Product product{row->price, {}};
    for (const auto& reward : {PacketCommonReward{row->reward_type_1, row->reward_index_1, row->reward_amount_1},
                               PacketCommonReward{row->reward_type_2, row->reward_index_2, row->reward_amount_2},
                               PacketCommonReward{row->reward_type_3, row->reward_index_3, row->reward_amount_3},
                               PacketCommonReward{row->reward_type_4, row->reward_index_4, row->reward_amount_4},
                               PacketCommonReward{row->reward_type_5, row->reward_index_5, row->reward_amount_5},
                               PacketCommonReward{row->reward_type_6, row->reward_index_6, row->reward_amount_6},
                               PacketCommonReward{row->reward_type_7, row->reward_index_7, row->reward_amount_7},
                               PacketCommonReward{row->reward_type_8, row->reward_index_8, row->reward_amount_8}}) {
        // A pack has eight fixed reward slots, and a slot with no type or no amount is left out.
        if (reward.reward_type > 0 && reward.reward_amount > 0) product.rewards.push_back(reward);
    }
    return product;
}

// Everything that can be refused without the database is settled first, and the transaction then
// records the receipt, pays the rewards and updates the payment totals together.
Answer<ResPacketSetUserPayment> SetUserPayment(Context& ctx, const ReqPacketSetUserPayment& req) {
    auto receipt = protocol::PurchaseReceipt::Verify(req.receipt, ctx.settings.receiptKey);
    // Comparing the product ids ties the receipt to this request, so a receipt for one product
    // cannot be used to claim another.
    if (!receipt || receipt->productId != req.product_id) return Refused(Code::BadReceipt);
    // The kind comes from the request alone; FindProduct accepts it only if it fits the product's
    // row.
    auto product = FindProduct(req.product_id, req.type);
    if (!product) return Refused(Code::NotFound);
    if (req.currency_price.size() > 32 || req.currency_code.size() > 8) return Refused(Code::BadRequest);

    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(ctx.now.time_since_epoch()).count();
    return ctx.store.Write([&](Tx& tx) -> Answer<ResPacketSetUserPayment> {
        // RETURNING gives a row only when the insert took place, so an empty result means the
        // receipt was credited before. The insert precedes the grant, and if the grant throws, the
        // receipt's row goes with the transaction and the purchase can be sent again.
        if (!tx.QueryOne("INSERT INTO purchases (receipt_id, uid, product_id, kind, currency_price, currency_code, at) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (receipt_id) DO NOTHING RETURNING receipt_id",
                         {receipt->receiptId, ctx.uid, req.product_id, req.type, req.currency_price, req.currency_code,
                          now}))
            return Refused(Code::AlreadyDone);
        std::vector<rules::Reward> rewards;
        for (const auto& r : product->rewards) rewards.push_back({r.reward_type, r.reward_index, r.reward_amount});
        PacketUserLevelUpInfo levelUp;  // a store pack that levels the player up says so in `user`
        GrantRewards(tx, ctx.uid, rewards, "purchase", levelUp);
        // The total grows by the price in the store table; the price and currency sent by the
        // client are only kept with the purchase. COALESCE leaves the first payment time alone
        // once it is set.
        tx.Exec(
            "UPDATE players SET pay_count = pay_count + 1, pay_price = pay_price + ?, "
            "first_pay_at = COALESCE(first_pay_at, ?), last_pay_at = ? WHERE uid = ?",
            {product->price, now, now, ctx.uid});
        ResPacketSetUserPayment answer;
        answer.data.ret = protocol::kPurchaseCredited;
        answer.data.user = *LoadUser(tx, ctx.uid);
        // The move empties the product's list, so it has to come after the loop that copied the
        // rewards for the grant.
        answer.data.reward_list = std::move(product->rewards);
        tx.Commit();
        return answer;
    });
}

}  // namespace

void RegisterPurchaseCommands(Api& api) { api.Add<protocol::commands::SetUserPayment>(SetUserPayment); }

}  // namespace server
