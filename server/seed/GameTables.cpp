/*
 * Reads the spec tables once into typed rows and lists, then answers lookups from them. The
 * constructor does all the loading, and the lookups here only read; OptionRewards alone goes back
 * to the spec and parses its text on each call. A column missing from a row takes a default
 * instead of failing the load.
 */
#include "server/seed/GameTables.h"

#include <algorithm>
#include <charconv>

namespace server::seed {

namespace {

// Reads the columns numbered 1 to count. A triple with an unknown type or a non-positive amount is
// dropped, so a row can give fewer than count rewards and later ones move up.
std::vector<rules::Reward> Triples(const nlohmann::json& row, int count) {
    std::vector<rules::Reward> rewards;
    for (int k = 1; k <= count; ++k) {
        auto n = std::to_string(k);
        rules::Reward reward{row.value("reward_type_" + n, 0), row.value("reward_index_" + n, 0),
                             row.value("reward_amount_" + n, std::int64_t{0})};
        if (reward.type >= protocol::RewardType::PowerUp && reward.type <= protocol::RewardType::Ball &&
            reward.amount > 0)
            rewards.push_back(reward);
    }
    return rewards;
}

// Parts that are not whole integers are skipped. Blanks are not trimmed as they are in
// ParseRewards, so "5, 10" yields only 5.
std::vector<int> IntList(const std::optional<std::string>& text) {
    std::vector<int> values;
    if (!text) return values;
    std::string_view rest = *text;
    while (!rest.empty()) {
        auto cut = rest.find(',');
        auto part = rest.substr(0, cut);
        int value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (ec == std::errc{} && end == part.data() + part.size()) values.push_back(value);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    }
    return values;
}

}  // namespace

const GameTables& GameTables::Default() {
    // Built on the first call and shared by later ones; a local static is initialised once even
    // when several threads arrive together.
    static const GameTables tables(SpecTables::Default());
    return tables;
}

GameTables::GameTables(const SpecTables& spec)
    : _spec(spec), _levels([&] {
          // LevelTable sorts the steps itself, so the exp rows may come in any order.
          std::vector<rules::LevelStep> steps;
          for (const auto& row : spec.Rows("exp"))
              steps.push_back({row.value("level", 0), row.value("total_exp", std::int64_t{0})});
          return steps;
      }()) {
    auto range = [&](const char* min, const char* max) {
        return rules::Range{static_cast<int>(spec.OptionInt(min, 0)), static_cast<int>(spec.OptionInt(max, 0))};
    };
    // Filled by position, so the order must stay that of the fields in RoomRanges.
    _room = {range("ROOM_PLAYER_MIN", "ROOM_PLAYER_MAX"), range("ROOM_CARD_PER_PLAYER_MIN", "ROOM_CARD_PER_PLAYER_MAX"),
             range("ROOM_REMAIN_BINGO_MIN", "ROOM_REMAIN_BINGO_MAX"), range("REDUCE_START_MIN", "REDUCE_START_MAX")};

    for (const auto& row : spec.Rows("rank"))
        _rankSteps.push_back({row.value("rid", 0), row.value("tier", 0), row.value("reward_tier", 0),
                              row.value("rank_percent", 100), Triples(row, 4)});
    for (const auto& row : spec.Rows("daily_mission"))
        _missions.push_back(
            {row.value("mid", 0), row.value("kind", ""), row.value("mission_goal", std::int64_t{0}), Triples(row, 3)});
    for (const auto& row : spec.Rows("item")) {
        int iid = row.value("iid", 0);
        // An id below 1 would give an index before the start of the list.
        if (iid < 1) continue;
        // The weight of an id sits at iid - 1 whatever the row order, so a drawn index plus 1 is
        // the id. Ids 1 and 3 alone give a list of three whose middle weight is 0, which keeps the
        // gap from being drawn while another weight is positive.
        if (static_cast<int>(_itemWeights.size()) < iid) _itemWeights.resize(iid, 0);
        _itemWeights[iid - 1] = row.value("prob", std::int64_t{0});
    }
    for (const auto& row : spec.Rows("puzzle"))
        _puzzles.push_back({row.value("pid", 0), row.value("unlock_level", 1), row.value("count_bonus", 0),
                            row.value("max_puzzle", 16), Triples(row, 4)});
    for (const auto& row : spec.Rows("shop_item"))
        _shopItems.push_back({row.value("sid", 0), row.value("reward_amount", std::int64_t{0}),
                              row.value("coin_price", std::int64_t{0})});
    // A slot without a weight gets 1 and can still be drawn, unlike an item without prob, which
    // gets 0.
    for (const auto& row : spec.Rows("spin"))
        _slots.push_back(
            {row.value("sid", 0),
             row.value("spin_type", 0),
             row.value("spin_tier", 0),
             row.value("spin_no", 0),
             row.value("spin_price", std::int64_t{0}),
             {row.value("reward_type", 0), row.value("reward_index", 0), row.value("reward_amount", std::int64_t{0})},
             row.value("weight", std::int64_t{1})});
    _coinTierLevels = IntList(spec.Option("SPIN_COIN_TIER_LEVELS"));
    _rewardTierLevels = IntList(spec.Option("RANK_REWARD_TIER_LEVELS"));
}

// The pointer refers to a row held by this object, so it must not outlive it; null for an unknown
// pid, and the first row if a pid repeats.
const PuzzleRow* GameTables::Puzzle(int pid) const {
    for (const auto& row : _puzzles)
        if (row.pid == pid) return &row;
    return nullptr;
}

const ShopItemRow* GameTables::ShopItem(int sid) const {
    for (const auto& row : _shopItems)
        if (row.sid == sid) return &row;
    return nullptr;
}

std::vector<WheelSlot> GameTables::Wheel(int spinType, int spinTier) const {
    std::vector<WheelSlot> slots;
    for (const auto& slot : _slots)
        if (slot.spinType == spinType && slot.spinTier == spinTier) slots.push_back(slot);
    // Stable, so slots with the same spinNo keep their table order.
    std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.spinNo < b.spinNo; });
    return slots;
}

int GameTables::CoinWheelTier(int level) const {
    int tier = 1;
    // The tier is the position of the last threshold reached, not one more than the number reached
    // as in RewardTierFor. With thresholds 1, 10, 20, level 15 gives tier 2 here and 3 there; a
    // level below all of them still gives 1.
    for (std::size_t i = 0; i < _coinTierLevels.size(); ++i)
        if (level >= _coinTierLevels[i]) tier = static_cast<int>(i) + 1;
    return tier;
}

int GameTables::RewardTierFor(int level) const { return rules::RewardTierFor(level, _rewardTierLevels); }

std::vector<rules::Reward> GameTables::OptionRewards(std::string_view key) const {
    // The temporary string lives until ParseRewards returns, and the rewards hold only numbers, so
    // nothing refers to it afterwards.
    return rules::ParseRewards(_spec.Option(key).value_or(""));
}

}  // namespace server::seed
