// A dealt card record is read whole or refused whole.
#include <gtest/gtest.h>

#include "client/core/rules/models/CardNumbersRecord.h"
#include "tests/client/core/RulesFixture.h"

namespace {

using Tarsel::Code::Infrastructure::Models::CardNumbersRecord;

// Five numbers per column, but four in N, since the centre is not part of the record. The values
// give the fixture's standard grid.
PacketBingoDataInfo GoodRecord() {
    return {{1, 2, 3, 4, 5}, {16, 17, 18, 19, 20}, {31, 32, 33, 34}, {46, 47, 48, 49, 50}, {61, 62, 63, 64, 65}};
}

// The record is stored by column and the grid by row. N's 31, 32, 33, 34 go to rows 0, 1, 3 and 4,
// with 76 put in at row 2.
TEST(CardNumbersRecord, ReadsTheColumnsAndPutsTheCentreBetweenTheNRows) {
    auto grid = CardNumbersRecord::ToGrid(GoodRecord());
    ASSERT_TRUE(grid);
    EXPECT_EQ(*grid, rules_test::StandardGrid());
}

// Each case spoils a fresh good record in one place, so the reason can come from that one rule.
// The lambdas capture nothing, which lets them convert to a plain function pointer.
struct BadRecord {
    const char* name;
    void (*spoil)(PacketBingoDataInfo&);
    const char* why;
};

class CardRecordRefused : public testing::TestWithParam<BadRecord> {};

TEST_P(CardRecordRefused, AsAWhole) {
    auto record = GoodRecord();
    GetParam().spoil(record);
    std::string why;
    EXPECT_FALSE(CardNumbersRecord::ToGrid(record, &why));
    EXPECT_EQ(why, GetParam().why);
}

// The extra 35 is a valid N number, so the count has to refuse it, not the range. 76 is refused
// even in the last column: a record may not bring its own centre. The repeated 31 replaces 34 and
// passes both the count and the range.
INSTANTIATE_TEST_SUITE_P(
    Rules, CardRecordRefused,
    testing::Values(BadRecord{"short column", [](PacketBingoDataInfo& r) { r.G.pop_back(); },
                              "column G holds 4 numbers, expected 5"},
                    BadRecord{"empty column", [](PacketBingoDataInfo& r) { r.B.clear(); },
                              "column B holds 0 numbers, expected 5"},
                    BadRecord{"five in N", [](PacketBingoDataInfo& r) { r.N.push_back(35); },
                              "column N holds 5 numbers, expected 4"},
                    BadRecord{"number of another column", [](PacketBingoDataInfo& r) { r.I[2] = 15; },
                              "number 15 is outside column I"},
                    BadRecord{"the centre value as a number", [](PacketBingoDataInfo& r) { r.O[0] = 76; },
                              "number 76 is outside column O"},
                    BadRecord{"zero", [](PacketBingoDataInfo& r) { r.B[4] = 0; }, "number 0 is outside column B"},
                    BadRecord{"repeated number", [](PacketBingoDataInfo& r) { r.N[3] = 31; },
                              "number 31 appears twice in column N"}),
    [](const auto& info) { return rules_test::Slug(info.param.name); });

}  // namespace
