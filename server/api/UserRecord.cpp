#include "server/api/UserRecord.h"

#include <charconv>

namespace server {
namespace {

protocol::DateTime At(const Row& row, std::size_t column) {
    if (row.IsNull(column)) return std::nullopt;
    return std::chrono::sys_seconds(std::chrono::seconds(row.Int(column)));
}

int Count(const Row& row, std::size_t column) { return static_cast<int>(row.Int(column)); }

}  // namespace

std::optional<PacketUserDataInfo> LoadUser(Tx& tx, std::int64_t uid) {
    auto row = tx.QueryOne(
        "SELECT uid, fb_uid, nickname, tier, level, coin, score, total_exp, count_bingo, count_game, count_card, "
        "count_mission, pay_count, pay_price, ball, first_pay_at, last_pay_at, last_access_at, reg_at, user_tier "
        "FROM players WHERE uid = ?",
        {uid});
    if (!row) return std::nullopt;
    PacketUserDataInfo user;
    user.uid = std::to_string(row->Int(0));
    user.fb_uid = row->Text(1);
    user.nickname = row->Text(2);
    user.tier = Count(*row, 3);
    user.level = Count(*row, 4);
    user.coin = Count(*row, 5);
    user.score = Count(*row, 6);
    user.total_exp = Count(*row, 7);
    user.count_bingo = Count(*row, 8);
    user.count_game = Count(*row, 9);
    user.count_card = Count(*row, 10);
    user.count_mission = Count(*row, 11);
    user.pay_count = Count(*row, 12);
    user.pay_price = row->Real(13);
    user.ball = Count(*row, 14);
    user.first_pay_datetime = At(*row, 15);
    user.last_pay_datetime = At(*row, 16);
    user.last_access_datetime = At(*row, 17);
    user.reg_datetime = At(*row, 18);
    user.user_tier = Count(*row, 19);
    for (const auto& item :
         tx.Query("SELECT item_idx, count FROM player_items WHERE uid = ? ORDER BY item_idx", {uid}))
        user.user_item.push_back(PacketUserItemInfo{Count(item, 0), Count(item, 1)});
    return user;
}

std::optional<std::int64_t> ParseUid(std::string_view text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t uid = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), uid);
    if (ec != std::errc{} || end != text.data() + text.size() || uid <= 0) return std::nullopt;
    return uid;
}

}  // namespace server
