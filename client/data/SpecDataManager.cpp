/*
 * Keeps the design tables in memory, moves them to and from one JSON text on the device, and
 * answers lookups from them. Construction reads the cached text, the version comparison names the
 * tables to fetch, the setters replace one table each, and the save writes all of them back
 * stamped with the layout number. The setters touch memory alone, so new rows reach the device
 * only through SaveSpecData. Row lookups return pointers into the held tables, so a pointer must
 * not be kept across a setter or a reload.
 */
#include "client/data/SpecDataManager.h"

#include "client/data/LocalKeys.h"
#include "client/match/GameDefines.h"
#include "protocol/JsonMapping.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

// Borrowed, not owned: whoever installs the manager keeps it alive for as long as Instance may be
// called.
SpecDataManager* instance = nullptr;

// The cached text: the tables plus the layout they were written in.
struct StoredSpecData : SpecData {
    int layout = 0;  // a cache from before layouts were recorded reads as 0
    WIRE_FIELDS_OF(SpecData, layout)
};

// Returns a pointer into the caller's rows, or null when none matches, so the result lasts only
// while that container stays unchanged.
template <class Rows, class Match>
auto FindFirst(const Rows& rows, Match match) -> decltype(&rows.front()) {
    auto it = std::find_if(rows.begin(), rows.end(), match);
    return it == rows.end() ? nullptr : &*it;
}

// Heads both shop lists with an amount of 3 at price 0, so each list has at least one row even
// when its table is empty.
ProductData VideoRow(ProductSpriteType sprite) {
    return ProductData{3, 0, PurcheaseType::Ads, sprite, ProductData::noStoreProduct, 0};
}

}  // namespace

SpecDataManager::SpecDataManager(LocalStorage& storage) : _storage(storage) { LoadSpecData(); }

SpecDataManager& SpecDataManager::Instance() {
    if (!instance) throw std::logic_error("SpecDataManager used before start-up installed it");
    return *instance;
}

void SpecDataManager::SetInstance(SpecDataManager* manager) { instance = manager; }

void SpecDataManager::LoadSpecData() {
    // Cleared first, so that each early return below leaves empty tables and no versions; the next
    // version comparison then asks for everything the server lists.
    data = SpecData{};
    auto text = _storage.ReadRecord(LocalKeys::SpecData);
    if (!text) return;
    auto stored = protocol::ReadJson<StoredSpecData>(*text);
    if (!stored) {
        spdlog::warn("cached spec tables unreadable ({}); fetching them again", stored.ErrorText());
        return;
    }
    // A text can parse well and still be of an older shape: one without the field reads as layout
    // 0, differs from 1 and is dropped.
    if (stored->layout != cacheLayout) {
        spdlog::info("cached spec tables are of layout {}, not {}; fetching them again", stored->layout, cacheLayout);
        return;
    }
    // The cast moves only the tables out of the stored record; the layout number stays behind.
    data = static_cast<SpecData&&>(std::move(*stored));
}

void SpecDataManager::SaveSpecData() {
    StoredSpecData stored;
    // Assigning through the base fills the tables and leaves the layout at 0. Without the stamp on
    // the next line, the following load would throw this text away.
    static_cast<SpecData&>(stored) = data;
    stored.layout = cacheLayout;
    _storage.WriteRecord(LocalKeys::SpecData, protocol::WriteJson(stored));
}

// Records the server's versions before any new rows have arrived, so a second call with the same
// list returns nothing. The caller has to fetch and set the returned tables before saving, or old
// rows would be cached under new versions.
std::vector<std::string> SpecDataManager::GetNeedDownloadDataList(
    const std::vector<PacketSpecDataVersion>& dataVersionPacket) {
    std::map<std::string, int> cached;
    for (const auto& row : data.specDataVersion) cached.emplace(row.table_name, row.table_version);
    std::vector<std::string> needed;
    for (const auto& row : dataVersionPacket) {
        auto it = cached.find(row.table_name);
        // With version 3 cached, a server version of 4 is fetched, while 3 or lower is not; a
        // table unknown to the cache is fetched whatever its version.
        if (it == cached.end() || it->second < row.table_version) needed.push_back(row.table_name);
    }
    data.specDataVersion = dataVersionPacket;
    return needed;
}

// An empty list in the answer empties its table. The version list, the saved text and the match
// constants are left alone, so saving and AdjustOptionValue remain for the caller.
void SpecDataManager::SetSpecAll(const ResPacketGetSpecData_All& res) {
    SetSpecOption(res.option);
    SetSpecExp(res.exp);
    SetSpecItem(res.item);
    SetSpecPuzzle(res.puzzle);
    SetSpecSpin(res.spin);
    SetSpecRank(res.rank);
    SetSpecShopCoin(res.shop_coin);
    SetSpecShopItem(res.shop_item);
    SetSpecStarterPack(res.shop_starter);
    SetSpecMission(res.daily_mission);
}

void SpecDataManager::SetSpecOption(const std::vector<PacketSpecOption>& rows) { data.specOption = rows; }
void SpecDataManager::SetSpecItem(const std::vector<PacketSpecItem>& rows) { data.specItem = rows; }
void SpecDataManager::SetSpecPuzzle(const std::vector<PacketSpecPuzzle>& rows) { data.specPuzzle = rows; }
void SpecDataManager::SetSpecRank(const std::vector<PacketSpecRank>& rows) { data.specRank = rows; }
void SpecDataManager::SetSpecShopCoin(const std::vector<PacketSpecShopCoin>& rows) { data.specShopCoin = rows; }
void SpecDataManager::SetSpecShopItem(const std::vector<PacketSpecShopItem>& rows) { data.specShopItem = rows; }
void SpecDataManager::SetSpecStarterPack(const std::vector<PacketSpecStarterPack>& rows) {
    data.specStarterPack = rows;
}
void SpecDataManager::SetSpecMission(const std::vector<PacketSpecMission>& rows) { data.specMission = rows; }

void SpecDataManager::SetSpecExp(const std::vector<PacketSpecExp>& rows) {
    // Sized by the highest level, not the last row's, so rows in any order fit; a level below 1
    // has no entry.
    int levels = 0;
    for (const auto& row : rows) levels = std::max(levels, row.level);
    // Rows for levels 3 and 1 with totals 500 and 100 give {100, 0, 500}: a level without a row
    // reads 0, and the later of two rows for one level wins.
    data.specExp.assign(levels, 0);
    for (const auto& row : rows)
        if (row.level >= 1) data.specExp[row.level - 1] = row.total_exp;
}

void SpecDataManager::SetSpecSpin(const std::vector<PacketSpecSpinItem>& rows) {
    // The row count is only a starting size, raised when a tier needs a higher index. Six rows
    // spread over tiers 0 and 1 give six entries, of which four stay empty.
    int entries = static_cast<int>(rows.size());
    for (const auto& row : rows) entries = std::max(entries, row.spin_tier + 1);
    data.specSpin.assign(entries, std::nullopt);
    for (const auto& row : rows) {
        if (row.spin_tier < 0) continue;
        auto& wheel = data.specSpin[row.spin_tier];
        // The tier's first row sets the wheel's type and price; later rows add only a slot.
        if (!wheel) wheel = SpecSpin{row.spin_type, row.spin_tier, row.spin_price, {}};
        // Slots keep their wheel order even when a tier's rows arrive out of order.
        auto at = std::upper_bound(wheel->items.begin(), wheel->items.end(), row.spin_no,
                                   [](int no, const SpecSpinItem& slot) { return no < slot.spin_no; });
        // With slots 1 and 3 in place, slot 2 goes in before 3; a repeated number lands after the
        // earlier one.
        wheel->items.insert(at,
                            SpecSpinItem{row.sid, row.spin_no, row.reward_type, row.reward_index, row.reward_amount});
    }
}

// The match constants do not follow the option table by themselves, so this has to run again after
// the options are loaded or replaced.
void SpecDataManager::AdjustOptionValue() const {
    std::map<std::string, std::string> options;
    for (const auto& row : data.specOption) options.emplace(row.option_id, row.option_value);  // first row counts
    GameDefines::ApplySpecOptions(options);
}

int SpecDataManager::GetNextExp(int curentLevel) const {
    int length = static_cast<int>(data.specExp.size());
    if (length == 0) return 0;
    // Entry 0 belongs to level 1. In a table of 10 levels, level 4 reads index 4, the total for
    // level 5; level 10 stays on index 9, its own total; a negative level reads index 0.
    int index = std::clamp(std::min(curentLevel + 1, length) - 1, 0, length - 1);
    return data.specExp[index];
}

const SpecSpin* SpecDataManager::GetSpin(int spinType, int spinTier) const {
    // Entries can be empty, for tiers without rows and for the spare size, so each is tested
    // before it is read.
    for (const auto& wheel : data.specSpin)
        if (wheel && wheel->spin_type == spinType && wheel->spin_tier == spinTier) return &*wheel;
    return nullptr;
}

const SpecPuzzle* SpecDataManager::GetPuzzle(int pid) const {
    return FindFirst(data.specPuzzle, [&](const auto& row) { return row.pid == pid; });
}

const SpecRank* SpecDataManager::GetRank(int tier, int rewardTier) const {
    return FindFirst(data.specRank, [&](const auto& row) { return row.tier == tier && row.reward_tier == rewardTier; });
}

const SpecShopCoin* SpecDataManager::GetSpecShopCoin(int sid) const {
    return FindFirst(data.specShopCoin, [&](const auto& row) { return row.sid == sid; });
}

const SpecShopItem* SpecDataManager::GetSpecShopItem(int sid) const {
    return FindFirst(data.specShopItem, [&](const auto& row) { return row.sid == sid; });
}

const SpecStarterPack* SpecDataManager::GetSpecStarterPack(int sid) const {
    return FindFirst(data.specStarterPack, [&](const auto& row) { return row.sid == sid; });
}

// Hands out a copy, which outlives a table change, and tells a missing option apart from one whose
// text is empty.
std::optional<std::string> SpecDataManager::GetSpecOptionValue(const std::string& option_id) const {
    const SpecOption* row = FindFirst(data.specOption, [&](const auto& r) { return r.option_id == option_id; });
    if (!row) return std::nullopt;
    return row->option_value;
}

std::vector<DailyMissionData> SpecDataManager::GetDailyMissionData(
    const std::vector<PacketUserMission>& userMission) const {
    std::vector<DailyMissionData> list;
    // The spec table decides the order and the length of the result; a player record whose mission
    // is not in the table is left out.
    for (const auto& row : data.specMission) {
        DailyMissionData item{row};
        // Paired by mission id: a server list in another order or with a gap still shows each
        // mission its own progress, and a mission without a record shows none.
        if (const auto* progress = FindFirst(userMission, [&](const auto& m) { return m.mid == row.mid; })) {
            item.mission_value = progress->mission_value;
            item.is_complete = progress->is_complete;
            item.is_claim = progress->is_claim;
        }
        list.push_back(std::move(item));
    }
    return list;
}

// The store index is sid - 1, so sid 3 means store product 2. This relies on sids counting from 1:
// a sid of 0 would give -1, the mark for no store product.
std::vector<ProductData> SpecDataManager::GetProductDataForShopCoin() const {
    std::vector<ProductData> list{VideoRow(ProductSpriteType::Coin)};
    for (const auto& row : data.specShopCoin)
        list.push_back(ProductData{row.coin, static_cast<float>(row.price), PurcheaseType::IAP, ProductSpriteType::Coin,
                                   row.sid - 1, row.sid});
    return list;
}

std::vector<ProductData> SpecDataManager::GetProductDataForShopItem() const {
    std::vector<ProductData> list{VideoRow(ProductSpriteType::PowerUp)};
    for (const auto& row : data.specShopItem)
        list.push_back(ProductData{row.reward_amount, static_cast<float>(row.coin_price), PurcheaseType::Coin,
                                   ProductSpriteType::PowerUp, row.sid - 1, row.sid});
    return list;
}
