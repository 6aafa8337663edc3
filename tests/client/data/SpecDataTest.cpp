/*
 * Exercises the spec tables from the outside: rows go in through the setters or as a raw cache
 * record, and come back through the lookups or the public data. Calling Restart() between the two
 * halves of a test shows that a value came from the saved record and not from memory. Versions and
 * tables travel in one record, so the cache tests check both after a restart. The option tests go
 * one step further and follow stored strings into the process-wide match constants.
 */
#include "client/data/LocalKeys.h"
#include "client/match/GameDefines.h"
#include "protocol/JsonMapping.h"
#include "tests/client/data/DataFixture.h"

namespace clienttest {
namespace {

class SpecTables : public DataFixture {};

// ---- version sync

struct VersionCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<PacketSpecDataVersion> cached;
    std::vector<PacketSpecDataVersion> received;
    std::vector<std::string> needed;
};

class VersionSync : public DataFixture, public testing::WithParamInterface<VersionCase> {};

TEST_P(VersionSync, NeedsOnlyMissingOrNewerTables) {
    // Sets the cached list directly, so the comparison runs without any stored record.
    spec->data.specDataVersion = GetParam().cached;
    // Names come back in the order of the received list. In first_duplicate_counts the cache holds
    // exp at 1 and at 9; received 5 beats the first entry, so exp is needed, whereas comparing
    // with 9 would give nothing.
    EXPECT_EQ(spec->GetNeedDownloadDataList(GetParam().received), GetParam().needed);
    // The call also replaces the stored version list, even when nothing is needed: empty_list goes
    // from one entry to none.
    EXPECT_EQ(spec->data.specDataVersion.size(), GetParam().received.size())
        << "the list received is the new version list";
}

INSTANTIATE_TEST_SUITE_P(
    Spec, VersionSync,
    testing::Values(
        VersionCase{"unchanged", {Version("exp", 2), Version("item", 5)}, {Version("exp", 2), Version("item", 5)}, {}},
        VersionCase{"one_changed",
                    {Version("exp", 2), Version("item", 5)},
                    {Version("exp", 3), Version("item", 5)},
                    {"exp"}},
        VersionCase{"new_table", {Version("exp", 2)}, {Version("exp", 2), Version("rank", 1)}, {"rank"}},
        VersionCase{"cache_newer_is_kept", {Version("exp", 4)}, {Version("exp", 3)}, {}},
        VersionCase{"no_cache", {}, {Version("exp", 1), Version("item", 1)}, {"exp", "item"}},
        VersionCase{"first_duplicate_counts", {Version("exp", 1), Version("exp", 9)}, {Version("exp", 5)}, {"exp"}},
        VersionCase{"empty_list", {Version("exp", 1)}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the cache

TEST_F(SpecTables, SavedTablesComeBackAfterARestart) {
    // Called for its side effect: it records exp at version 3, which the save then stores. Without
    // it the last check would report exp as needed.
    spec->GetNeedDownloadDataList({Version("exp", 3)});
    spec->SetSpecExp({{1, 0}, {2, 100}});
    spec->SaveSpecData();
    Restart();
    EXPECT_EQ(spec->data.specExp, (std::vector<int>{0, 100}));
    EXPECT_TRUE(spec->GetNeedDownloadDataList({Version("exp", 3)}).empty());
}

struct BadCache {
    const char* name;
    std::string text;
};

class BadCaches : public DataFixture, public testing::WithParamInterface<BadCache> {};

TEST_P(BadCaches, AreDroppedAndEveryTableIsFetchedAgain) {
    // Goes past the manager so that the record can hold text it would not write itself.
    storage->WriteRecord(LocalKeys::SpecData, GetParam().text);
    Restart();
    EXPECT_TRUE(spec->data.specExp.empty());
    // The versions asked for are the very ones in the older_layout record. Had that list survived
    // loading, the answer would be empty; in wrong_type, a surviving exp version would leave only
    // item.
    EXPECT_EQ(spec->GetNeedDownloadDataList({Version("exp", 3), Version("item", 1)}),
              (std::vector<std::string>{"exp", "item"}));
}

INSTANTIATE_TEST_SUITE_P(
    Spec, BadCaches,
    testing::Values(
        BadCache{"not_json", "{\"specExp\": [0, 1"},
        BadCache{"wrong_type",
                 R"({"layout":1,"specExp":"many","specDataVersion":[{"table_name":"exp","table_version":3}]})"},
        // A cache written before its layout was recorded: its versions must not be trusted.
        BadCache{
            "older_layout",
            R"({"specExp":[0,10],"specDataVersion":[{"table_name":"exp","table_version":3},{"table_name":"item","table_version":1}]})"},
        BadCache{"other_layout", R"({"layout":99,"specDataVersion":[{"table_name":"exp","table_version":3}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpecTables, CacheLooksLikeTheTablesByFieldName) {
    spec->SetSpecItem({PacketSpecItem{1, "Free Daub", 10, "daubs a number"}});
    spec->SaveSpecData();
    // The record is JSON keyed by field name, so renaming a stored field changes the format; the
    // layout number is what lets a load drop records of another format.
    auto json = protocol::Json::parse(*storage->ReadRecord(LocalKeys::SpecData));
    EXPECT_EQ(json["specItem"][0]["item_name"], "Free Daub");
    EXPECT_EQ(json["layout"], SpecDataManager::cacheLayout);
}

// ---- level table

struct ExpCase {
    const char* name;
    std::vector<PacketSpecExp> rows;
    std::vector<int> expected;
};

class LevelTable : public DataFixture, public testing::WithParamInterface<ExpCase> {};

// Index is level minus one. Rows for levels 1 and 3 give three entries, with 0 at index 1 for the
// level that has no row.
TEST_P(LevelTable, HasOneEntryPerLevelUpToTheHighest) {
    spec->SetSpecExp(GetParam().rows);
    EXPECT_EQ(spec->data.specExp, GetParam().expected);
}

// The length comes from the highest level, not from the row count or the last row:
// highest_not_last ends on level 2 and still gives three entries. Levels below 1 have no index and
// are skipped wherever they stand.
INSTANTIATE_TEST_SUITE_P(Spec, LevelTable,
                         testing::Values(ExpCase{"in_order", {{1, 0}, {2, 100}, {3, 300}}, {0, 100, 300}},
                                         ExpCase{"skipped_level_stays_zero", {{1, 0}, {3, 300}}, {0, 0, 300}},
                                         ExpCase{"highest_not_last", {{1, 0}, {3, 300}, {2, 100}}, {0, 100, 300}},
                                         ExpCase{"level_zero_row_skipped", {{0, 50}, {1, 0}, {2, 100}}, {0, 100}},
                                         ExpCase{"last_row_level_zero", {{1, 0}, {2, 100}, {0, 7}}, {0, 100}},
                                         ExpCase{"negative_level_skipped", {{-3, 9}, {1, 0}}, {0}},
                                         ExpCase{"empty", {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpecTables, NextExpStopsAtTheHighestLevel) {
    std::vector<PacketSpecExp> rows;
    // Level 1 starts at 0 and level 50 at 4900, so each level costs 100 more than the one before.
    for (int level = 1; level <= 50; ++level) rows.push_back({level, (level - 1) * 100});
    spec->SetSpecExp(rows);
    ASSERT_EQ(spec->data.specExp.size(), 50u);
    EXPECT_EQ(spec->GetNextExp(1), 100);
    // The next level's total sits at the index equal to the current level: index 49 is level 50,
    // hence 4900.
    EXPECT_EQ(spec->GetNextExp(49), 4900);
    // Past the table the last total is returned instead of reading out of range; with no table at
    // all the answer is 0.
    EXPECT_EQ(spec->GetNextExp(60), 4900);
    spec->SetSpecExp({});
    EXPECT_EQ(spec->GetNextExp(3), 0);
}

// ---- wheels

TEST_F(SpecTables, SpinRowsGatherIntoOneWheelPerTier) {
    std::vector<PacketSpecSpinItem> rows;
    int sid = 1;
    for (int tier = 0; tier <= 6; ++tier) {
        // Tier 0 gets type 1, tiers 1 to 5 type 2 and tier 6 type 3, which makes seven wheels of
        // two slots, 14 rows in all.
        int type = tier == 0 ? 1 : tier == 6 ? 3 : 2;
        for (int no = 1; no <= 2; ++no) rows.push_back({sid++, type, no, tier, tier * 100, 2, 0, tier * 10 + no});
    }
    spec->SetSpecSpin(rows);
    // The wheel list is as long as the row list, so 14 places exist but only the first seven are
    // filled. Code walking it must test a place before using it, as the check on index 7 shows.
    EXPECT_EQ(spec->data.specSpin.size(), rows.size());
    for (int tier = 0; tier <= 6; ++tier) EXPECT_TRUE(spec->data.specSpin[tier]) << tier;
    EXPECT_FALSE(spec->data.specSpin[7]);
    const SpecSpin* video = spec->GetSpin(3, 6);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->items.size(), 2u);
    // The second slot of tier 6 was built as 6 * 10 + 2.
    EXPECT_EQ(video->items[1].reward_amount, 62);
    EXPECT_EQ(spec->GetSpin(2, 3)->spin_price, 300);
    // Type and tier must both match: type 3 exists and tier 0 exists, but not together, so the
    // result is null.
    EXPECT_EQ(spec->GetSpin(3, 0), nullptr);
}

TEST_F(SpecTables, WheelSlotsKeepTheirOrderWhenRowsArriveOutOfOrder) {
    // Slots arrive as 3, 1, 2 with rewards 30, 10, 20; the finished wheel must start with 10 and
    // end with 30.
    spec->SetSpecSpin({{3, 1, 3, 0, 0, 2, 0, 30}, {1, 1, 1, 0, 0, 2, 0, 10}, {2, 1, 2, 0, 0, 2, 0, 20}});
    const SpecSpin* wheel = spec->GetSpin(1, 0);
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->items.size(), 3u);
    EXPECT_EQ(wheel->items[0].reward_amount, 10);
    EXPECT_EQ(wheel->items[2].reward_amount, 30);
}

// ---- lookups

TEST_F(SpecTables, LookupsReturnTheFirstMatchingRow) {
    PacketSpecPuzzle first, second;
    // Two rows share an id, so the title tells which one a lookup picked.
    first.pid = second.pid = 2;
    first.puzzle_title = "first";
    second.puzzle_title = "second";
    spec->SetSpecPuzzle({first, second});
    ASSERT_NE(spec->GetPuzzle(2), nullptr);
    EXPECT_EQ(spec->GetPuzzle(2)->puzzle_title, "first");
    EXPECT_EQ(spec->GetPuzzle(9), nullptr);

    PacketSpecRank rank;
    rank.tier = 2;
    rank.reward_tier = 3;
    rank.rank_percent = 15;
    spec->SetSpecRank({rank});
    EXPECT_EQ(spec->GetRank(2, 3)->rank_percent, 15);
    // Swapping the two arguments finds nothing, which would expose a lookup that mixes up tier and
    // reward tier.
    EXPECT_EQ(spec->GetRank(3, 2), nullptr);

    spec->SetSpecOption({{1, "A", "x"}, {2, "A", "y"}});
    EXPECT_EQ(spec->GetSpecOptionValue("A"), "x");
    // Keys are case-sensitive, and a missing key gives no value rather than an empty string.
    EXPECT_EQ(spec->GetSpecOptionValue("a"), std::nullopt);
}

TEST_F(SpecTables, MissionProgressIsPairedByMissionId) {
    PacketSpecMission play, win, spin;
    play.mid = 10;
    play.mission_goal = 3;
    win.mid = 20;
    spin.mid = 30;
    spec->SetSpecMission({play, win, spin});
    // The server's list in another order, and without mission 20.
    std::vector<PacketUserMission> progress{{30, 5, 4, 0, 0}, {10, 3, 3, 1, 1}};
    // Rows follow the mission table's order and take their progress by id. Pairing by position
    // would give mission 10 the value 4, which belongs to mission 30.
    auto rows = spec->GetDailyMissionData(progress);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].mid, 10);
    EXPECT_EQ(rows[0].mission_goal, 3);
    EXPECT_EQ(rows[0].mission_value, 3);
    EXPECT_EQ(rows[0].is_claim, 1);
    // A mission without a progress entry still gets a row, with its progress at zero.
    EXPECT_EQ(rows[1].mission_value, 0);
    EXPECT_EQ(rows[1].is_complete, 0);
    EXPECT_EQ(rows[2].mission_value, 4);
}

TEST_F(SpecTables, ShopCataloguesStartWithTheVideoRow) {
    spec->SetSpecShopCoin(
        {PacketSpecShopCoin{1, "coin_59", "59", 59, 0.99, 1}, PacketSpecShopCoin{4, "coin_300", "300", 300, 4.99, 1}});
    spec->SetSpecShopItem({PacketSpecShopItem{2, "pack", 10, 500, 1}});
    auto coins = spec->GetProductDataForShopCoin();
    // Two table rows plus the video row in front, so table row n sits at index n + 1.
    ASSERT_EQ(coins.size(), 3u);
    EXPECT_EQ(coins[0].purcheaseType, PurcheaseType::Ads);
    EXPECT_EQ(coins[0].amount, 3);
    EXPECT_EQ(coins[0].storeProduct, ProductData::noStoreProduct);
    EXPECT_EQ(coins[2].purcheaseType, PurcheaseType::IAP);
    // The store product is 3 for the row whose id is 4; it is neither the row's place in the table
    // (1) nor in the catalogue (2).
    EXPECT_EQ(coins[2].storeProduct, 3);
    EXPECT_FLOAT_EQ(coins[2].price, 4.99f);
    auto items = spec->GetProductDataForShopItem();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].spriteType, ProductSpriteType::PowerUp);
    EXPECT_EQ(items[1].purcheaseType, PurcheaseType::Coin);
    EXPECT_EQ(items[1].amount, 10);
    // For a pack bought with coins the price is a coin amount, while the coin rows above carry a
    // store price.
    EXPECT_FLOAT_EQ(items[1].price, 500);
    EXPECT_EQ(items[1].sid, 2);
}

// ---- tuning options

class TuningOptions : public DataFixture {
protected:
    // The match constants are static and outlive a test, so the four changed here are remembered
    // and put back in TearDown. A test that tunes another constant must add it to both methods.
    void SetUp() override {
        DataFixture::SetUp();
        _speed1 = GameDefines::bingoLeftDownSpeedStep1;
        _ratio3 = GameDefines::bingoLeftDownStartRatioStep3Range;
        _adLobby = GameDefines::adOnOffIngameToLobby;
        _adLevel = GameDefines::adOnOffLevelUp;
    }
    void TearDown() override {
        GameDefines::bingoLeftDownSpeedStep1 = _speed1;
        GameDefines::bingoLeftDownStartRatioStep3Range = _ratio3;
        GameDefines::adOnOffIngameToLobby = _adLobby;
        GameDefines::adOnOffLevelUp = _adLevel;
    }

private:
    float _speed1 = 0, _ratio3 = 0;
    int _adLobby = 0, _adLevel = 0;
};

TEST_F(TuningOptions, TuneTheMatchConstants) {
    spec->SetSpecOption({{1, "BINGO_LEFT_DOWN_SPEED_STEP_1", "1.75"},
                         {2, "BINGO_LEFT_DOWN_START_RATIO_STEP_3_RANGE", "0.2"},
                         {3, "AD_ON_OFF_INGAME_TO_LOBBY", "1"},
                         {4, "BINGO_LEFT_DOWN_SPEED_STEP_1", "9"}});
    // Setting the options only stores strings; this call converts them and writes them to the
    // constants.
    spec->AdjustOptionValue();
    EXPECT_FLOAT_EQ(GameDefines::bingoLeftDownSpeedStep1, 1.75f) << "the first row of a key counts";
    EXPECT_FLOAT_EQ(GameDefines::bingoLeftDownStartRatioStep3Range, 0.2f);
    EXPECT_EQ(GameDefines::adOnOffIngameToLobby, 1);
    // Holds only while the constant starts at 1. The next test sets it to 0, so this depends on
    // TearDown restoring it.
    EXPECT_EQ(GameDefines::adOnOffLevelUp, 1) << "absent: keeps its value";
    EXPECT_EQ(spec->GetSpecOptionValue("AD_ON_OFF_LEVEL_UP"), std::nullopt);
}

TEST_F(TuningOptions, CachedOptionsApplyAfterARestart) {
    spec->SetSpecOption({{1, "AD_ON_OFF_LEVEL_UP", "0"}});
    spec->SaveSpecData();
    Restart();
    // The options come back from the record as strings, so they have to be applied again after
    // each start.
    spec->AdjustOptionValue();
    EXPECT_EQ(GameDefines::adOnOffLevelUp, 0);
}

}  // namespace
}  // namespace clienttest
