/*
 * Checks the default game tables for the shapes other code relies on, then the version numbers
 * kept for them. The first three tests read one shared set through Spec(), so a data edit that
 * breaks a sequence, a price or an option shows up here. The version test builds its own sets from
 * the seed texts and feeds each result of AdvanceVersions into the next call, so its steps depend
 * on their order.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "server/seed/GameTables.h"
#include "server/seed/SeedTexts.h"
#include "server/seed/SpecVersions.h"

using namespace server::seed;

namespace {

const SpecTables& Spec() { return SpecTables::Default(); }

}  // namespace

TEST(SeedTables, ServesTheTenTables) {
    const std::vector<std::string> names = {"option", "exp",       "item",      "puzzle",       "spin",
                                            "rank",   "shop_coin", "shop_item", "shop_starter", "daily_mission"};
    // The order counts too: item is third here and third again in the version rows further down.
    EXPECT_EQ(Spec().Names(), names);
    for (const auto& name : names) EXPECT_FALSE(Spec().Rows(name).empty()) << name;
    EXPECT_TRUE(Spec().Rows("nothing").empty());
}

TEST(SeedTables, EveryOptionTheGameReadsIsPresentAndParses) {
    for (const char* key : {"BINGO_LEFT_DOWN_SPEED_STEP_1", "BINGO_LEFT_DOWN_SPEED_STEP_2",
                            "BINGO_LEFT_DOWN_SPEED_STEP_3", "BINGO_LEFT_DOWN_SPEED_STEP_1_RANGE",
                            "BINGO_LEFT_DOWN_SPEED_STEP_2_RANGE", "BINGO_LEFT_DOWN_SPEED_STEP_3_RANGE",
                            "BINGO_LEFT_DOWN_START_RATIO_STEP_2", "BINGO_LEFT_DOWN_START_RATIO_STEP_3",
                            "BINGO_LEFT_DOWN_START_RATIO_STEP_2_RANGE", "BINGO_LEFT_DOWN_START_RATIO_STEP_3_RANGE"}) {
        auto value = Spec().Option(key);
        // The value is dereferenced next, so a missing key has to end the test here. The speed
        // checks below dereference the same keys unchecked and depend on this.
        ASSERT_TRUE(value) << key;
        EXPECT_NO_THROW((void)std::stod(*value)) << key;
    }
    // Each countdown speed must stay above its spread, or the countdown could never end.
    for (int step = 1; step <= 3; ++step) {
        auto base = "BINGO_LEFT_DOWN_SPEED_STEP_" + std::to_string(step);
        EXPECT_GT(std::stod(*Spec().Option(base)), std::stod(*Spec().Option(base + "_RANGE")));
    }
    // -1 is the fallback handed to OptionInt, so getting it back means there was no usable value;
    // an option listed here can therefore not hold -1 itself.
    for (const char* key : {"AD_ON_OFF_INGAME_TO_LOBBY",
                            "AD_ON_OFF_LEVEL_UP",
                            "ROOM_PLAYER_MIN",
                            "ROOM_PLAYER_MAX",
                            "ROOM_CARD_PER_PLAYER_MIN",
                            "ROOM_CARD_PER_PLAYER_MAX",
                            "ROOM_REMAIN_BINGO_MIN",
                            "ROOM_REMAIN_BINGO_MAX",
                            "REDUCE_START_MIN",
                            "REDUCE_START_MAX",
                            "USER_START_COIN",
                            "USER_START_BALL",
                            "USER_START_ITEM",
                            "DAILY_BINGO_BALL",
                            "SPIN_FREE_DAILY",
                            "SPIN_AD_DAILY",
                            "AD_POWERUP_DAILY",
                            "AD_POWERUP_ITEMS",
                            "AD_SHOP_COIN_DAILY",
                            "AD_SHOP_ITEM_DAILY",
                            "AD_SHOP_ITEMS",
                            "AD_BALL_DAILY",
                            "AD_BALL",
                            "CHEST_REWARD_ITEMS",
                            "RANK_BOARD_ABOVE",
                            "RANK_BOARD_BELOW"})
        EXPECT_NE(Spec().OptionInt(key, -1), -1) << key;
    for (const char* key :
         {"LEVEL_UP_REWARD", "AD_SHOP_COIN", "DAILY_BINGO_REWARD_1", "DAILY_BINGO_REWARD_2", "DAILY_BINGO_REWARD_3",
          "DAILY_BINGO_REWARD_4", "DAILY_BINGO_REWARD_5", "DAILY_BINGO_REWARD_MORE"})
        EXPECT_FALSE(GameTables::Default().OptionRewards(key).empty()) << key;
}

TEST(SeedTables, RowsKeepTheShapesTheClientRelies) {
    const auto& exp = Spec().Rows("exp");
    EXPECT_EQ(exp.front()["level"], 1);
    EXPECT_EQ(exp.front()["total_exp"], 0);
    // Checking each row against the one before shows that the levels have no gap and that no two
    // of them share a total.
    for (std::size_t i = 1; i < exp.size(); ++i) {
        EXPECT_EQ(exp[i]["level"].get<int>(), exp[i - 1]["level"].get<int>() + 1);
        EXPECT_GT(exp[i]["total_exp"].get<int>(), exp[i - 1]["total_exp"].get<int>());
    }

    int iid = 0;
    for (const auto& row : Spec().Rows("item")) {
        // The counter rises inside the comparison, so ids must run 1, 2, 3 in row order; its end
        // value, 7, is then the number of items.
        EXPECT_EQ(row["iid"].get<int>(), ++iid);
        EXPECT_GT(row["prob"].get<int>(), 0);
    }
    EXPECT_EQ(iid, 7);

    int pid = 0;
    for (const auto& row : Spec().Rows("puzzle")) {
        EXPECT_EQ(row["pid"].get<int>(), ++pid);
        EXPECT_EQ(row["max_puzzle"], 16);
    }

    // Rows are grouped by type and tier. The map holds pointers into the table, so Rows must give
    // out the stored rows and not a temporary copy.
    std::map<std::pair<int, int>, std::vector<const nlohmann::json*>> wheels;
    for (const auto& row : Spec().Rows("spin"))
        wheels[{row["spin_type"].get<int>(), row["spin_tier"].get<int>()}].push_back(&row);
    EXPECT_TRUE(wheels.count({1, 0}));
    EXPECT_TRUE(wheels.count({3, 6}));
    for (int tier = 1; tier <= 5; ++tier) EXPECT_TRUE(wheels.count({2, tier})) << tier;
    for (const auto& [key, rows] : wheels) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Within one wheel the numbers run from 1 in row order, the price is the same on each
            // slot, and a positive weight leaves no slot that could never be drawn.
            EXPECT_EQ((*rows[i])["spin_no"].get<int>(), static_cast<int>(i) + 1);
            EXPECT_EQ((*rows[i])["spin_price"], (*rows[0])["spin_price"]);
            EXPECT_GT((*rows[i])["weight"].get<int>(), 0);
        }
    }

    std::set<std::pair<int, int>> steps;
    for (const auto& row : Spec().Rows("rank")) steps.insert({row["tier"].get<int>(), row["reward_tier"].get<int>()});
    for (int tier = 0; tier <= 5; ++tier)
        for (int rewardTier = 1; rewardTier <= 3; ++rewardTier) EXPECT_TRUE(steps.count({tier, rewardTier}));

    const auto& packs = Spec().Rows("shop_starter");
    ASSERT_EQ(packs.size(), 7u);  // the starter pack and power packs 0 to 5
    for (const auto& mission : GameTables::Default().Missions()) EXPECT_FALSE(mission.kind.empty()) << mission.mid;
}

TEST(SpecVersions, AVersionRisesOnlyWhenItsTableChanges) {
    auto texts = SeedTexts();
    // No earlier versions are passed in, so each table starts at 1.
    auto first = AdvanceVersions({}, SpecTables::FromTexts(texts), "2026-12-22 10:00:00");
    ASSERT_EQ(first.size(), 10u);
    for (const auto& row : first) EXPECT_EQ(row.tableVersion, 1) << row.tableName;

    auto same = AdvanceVersions(first, SpecTables::FromTexts(texts), "2026-12-23 10:00:00");
    for (std::size_t i = 0; i < same.size(); ++i) {
        EXPECT_EQ(same[i].tableVersion, 1);
        // Unchanged text keeps the date of the first call, though this call passed a later one.
        EXPECT_EQ(same[i].mDate, "2026-12-22 10:00:00");
    }

    // Only the item text is replaced, so item alone may go to 2 and take the new date.
    for (auto& [name, text] : texts)
        if (name == "item") text = R"([{"iid": 1, "item_name": "Free Daub", "prob": 99, "item_desc": ""}])";
    auto changed = AdvanceVersions(same, SpecTables::FromTexts(texts), "2026-12-24 10:00:00");
    for (const auto& row : changed) {
        EXPECT_EQ(row.tableVersion, row.tableName == "item" ? 2 : 1) << row.tableName;
        // The row's address minus the start of the vector is its index, so seq must be the
        // position counted from 1.
        EXPECT_EQ(row.seq, &row - changed.data() + 1);
    }
    EXPECT_EQ(changed[2].tableName, "item");
    EXPECT_EQ(changed[2].mDate, "2026-12-24 10:00:00");
}

TEST(SpecVersions, ATextThatIsNotAnArrayIsRefused) {
    EXPECT_THROW(SpecTables::FromTexts({{"item", "{\"iid\": 1}"}}), std::runtime_error);
    // The JSON library's own parse error does not derive from std::runtime_error, so letting it
    // escape unchanged would fail this line.
    EXPECT_THROW(SpecTables::FromTexts({{"item", "not json"}}), std::runtime_error);
}
