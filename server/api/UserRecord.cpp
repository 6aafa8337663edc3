#include "server/api/UserRecord.h"

#include <algorithm>
#include <charconv>

namespace server {
namespace {

// The record's columns start at `first`: a statement may put others before them.
class Cells {
public:
    Cells(const Row& row, std::size_t first) : _row(row), _first(first) {}
    bool IsNull(std::size_t column) const { return _row.IsNull(_first + column); }
    std::int64_t Int(std::size_t column) const { return _row.Int(_first + column); }
    double Real(std::size_t column) const { return _row.Real(_first + column); }
    std::string Text(std::size_t column) const { return _row.Text(_first + column); }

private:
    const Row& _row;
    std::size_t _first;
};

protocol::DateTime At(const Cells& row, std::size_t column) {
    if (row.IsNull(column)) return std::nullopt;
    return std::chrono::sys_seconds(std::chrono::seconds(row.Int(column)));
}

int Count(const Cells& row, std::size_t column) { return static_cast<int>(row.Int(column)); }

// One row per power-up held (or one with no item), so the record takes one round trip.
constexpr const char* kUserColumns =
    "p.uid, p.fb_uid, p.nickname, p.tier, p.level, p.coin, p.score, p.total_exp, p.count_bingo, "
    "p.count_game, p.count_card, p.count_mission, p.pay_count, p.pay_price, p.ball, p.first_pay_at, "
    "p.last_pay_at, p.last_access_at, p.reg_at, p.user_tier, i.item_idx, i.count";

std::optional<PacketUserDataInfo> UserFromRows(const std::vector<Row>& rows, std::size_t first = 0) {
    if (rows.empty() || rows.front().IsNull(first)) return std::nullopt;
    const Cells row(rows.front(), first);
    PacketUserDataInfo user;
    user.uid = std::to_string(row.Int(0));
    user.fb_uid = row.Text(1);
    user.nickname = row.Text(2);
    user.tier = Count(row, 3);
    user.level = Count(row, 4);
    user.coin = Count(row, 5);
    user.score = Count(row, 6);
    user.total_exp = Count(row, 7);
    user.count_bingo = Count(row, 8);
    user.count_game = Count(row, 9);
    user.count_card = Count(row, 10);
    user.count_mission = Count(row, 11);
    user.pay_count = Count(row, 12);
    user.pay_price = row.Real(13);
    user.ball = Count(row, 14);
    user.first_pay_datetime = At(row, 15);
    user.last_pay_datetime = At(row, 16);
    user.last_access_datetime = At(row, 17);
    user.reg_datetime = At(row, 18);
    user.user_tier = Count(row, 19);
    for (const auto& itemRow : rows) {
        const Cells item(itemRow, first);
        if (!item.IsNull(20)) user.user_item.push_back(PacketUserItemInfo{Count(item, 20), Count(item, 21)});
    }
    return user;
}

}  // namespace

std::optional<PacketUserDataInfo> LoadUser(Tx& tx, std::int64_t uid) {
    static const std::string sql = std::string("SELECT ") + kUserColumns +
                                   " FROM players p LEFT JOIN player_items i ON i.uid = p.uid WHERE p.uid = ? "
                                   "ORDER BY i.item_idx";
    return UserFromRows(tx.Query(sql, {uid}));
}

SignedInRead LoadUserSignedIn(Store& store, std::string_view tokenHash, std::int64_t nowUnix, std::int64_t uid) {
    // The token's row joins the player's rows (or one row of NULLs when there is no such player).
    // The handful of items is put in order here: a sort step in the statement made the
    // database's work for this, the busiest read, about an eighth larger.
    static const std::string sql = std::string("SELECT t.uid, ") + kUserColumns +
                                   " FROM tokens t LEFT JOIN players p ON p.uid = ? LEFT JOIN player_items i "
                                   "ON i.uid = p.uid WHERE t.hash = ? AND t.expires_at > ?";
    auto rows = store.Read(sql, {uid, tokenHash, nowUnix});
    if (rows.empty()) return {};
    auto user = UserFromRows(rows, 1);
    if (user) std::ranges::sort(user->user_item, {}, &PacketUserItemInfo::item_idx);
    return {true, std::move(user)};
}

std::optional<std::int64_t> ParseUid(std::string_view text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t uid = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), uid);
    if (ec != std::errc{} || end != text.data() + text.size() || uid <= 0) return std::nullopt;
    return uid;
}

}  // namespace server
