// The reading rules every answer follows, as a table of bodies and what they must give.
#include "protocol/AccountRecords.h"
#include "protocol/JsonMapping.h"
#include "protocol/MatchRecords.h"
#include "protocol/PacketUserDataInfo.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::chrono;

// Feeds small JSON bodies to protocol::ReadJson and checks either the record that comes out or the
// text of the error. User record rows carry a check to run on success or a piece of the expected
// error, and the date-time rows compare against At, which builds a UTC time to the second. Grid
// rows test the shape of base_map, and the last tests cover records that are left out or null.
sys_seconds At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

// A row sets exactly one of errorPart and check: with errorPart null the test calls check, and
// calling an empty std::function throws.
struct UserCase {
    const char* name;
    const char* body;
    // Matched as a substring, so a row can pin the member's path and the reason, or the member
    // alone as the impossible calendar day does.
    const char* errorPart;  // nullptr: the read succeeds
    std::function<void(const PacketUserDataInfo&)> check;
};

void PrintTo(const UserCase& c, std::ostream* os) { *os << c.name; }

class UserRecordRules : public testing::TestWithParam<UserCase> {};

TEST_P(UserRecordRules, ReadsByTheWireRules) {
    const auto& c = GetParam();
    auto result = protocol::ReadJson<PacketUserDataInfo>(c.body);
    if (c.errorPart) {
        // ASSERT leaves the test at once, so the error text is looked at only when the read did
        // fail.
        ASSERT_FALSE(result) << "read succeeded";
        EXPECT_NE(result.ErrorText().find(c.errorPart), std::string::npos) << result.ErrorText();
        return;
    }
    // Must come before the check, which dereferences the result and needs a record to be there.
    ASSERT_TRUE(result) << result.ErrorText();
    c.check(*result);
}

// Zoned times are turned into UTC and lose their fraction: 09:30:15.250+09:00 becomes 00:30:15.
// Whole-number members go by value, not spelling, so 5.0 reads as 5 while 1.5 is refused, and
// 2147483647 fits where 2147483648 is out of range. Errors inside lists carry a zero-based index,
// so a bad count in the second item is reported at user_item[1].count.
INSTANTIATE_TEST_SUITE_P(
    Rules, UserRecordRules,
    testing::Values(
        UserCase{"absent members keep their defaults", R"({"coin":12})", nullptr,
                 [](const PacketUserDataInfo& u) {
                     // The one member present is read; the checks after it cover a number, a text,
                     // an optional time and a list that the body leaves out.
                     EXPECT_EQ(u.coin, 12);
                     EXPECT_EQ(u.level, 0);
                     EXPECT_EQ(u.nickname, "");
                     EXPECT_FALSE(u.reg_datetime);
                     EXPECT_TRUE(u.user_item.empty());
                 }},
        UserCase{"unknown members are ignored", R"({"coin":3,"favourite_colour":"teal"})", nullptr,
                 [](const PacketUserDataInfo& u) { EXPECT_EQ(u.coin, 3); }},
        UserCase{"null string reads as empty", R"({"nickname":null,"uid":"u1"})", nullptr,
                 [](const PacketUserDataInfo& u) {
                     EXPECT_EQ(u.nickname, "");
                     // The null before it must not stop the members that follow from being read.
                     EXPECT_EQ(u.uid, "u1");
                 }},
        UserCase{"null date-time reads as none", R"({"first_pay_datetime":null})", nullptr,
                 [](const PacketUserDataInfo& u) { EXPECT_FALSE(u.first_pay_datetime); }},
        UserCase{"empty date-time text reads as none", R"({"last_pay_datetime":""})", nullptr,
                 [](const PacketUserDataInfo& u) { EXPECT_FALSE(u.last_pay_datetime); }},
        UserCase{"date-time with T", R"({"reg_datetime":"2024-03-01T09:30:15"})", nullptr,
                 [](const PacketUserDataInfo& u) { EXPECT_EQ(u.reg_datetime, At(2024, 3, 1, 9, 30, 15)); }},
        UserCase{"date-time with a space", R"({"reg_datetime":"2024-03-01 09:30:15"})", nullptr,
                 [](const PacketUserDataInfo& u) { EXPECT_EQ(u.reg_datetime, At(2024, 3, 1, 9, 30, 15)); }},
        UserCase{"date-time with fraction and zone", R"({"reg_datetime":"2024-03-01T09:30:15.250+09:00"})", nullptr,
                 [](const PacketUserDataInfo& u) { EXPECT_EQ(u.reg_datetime, At(2024, 3, 1, 0, 30, 15)); }},
        UserCase{"null list reads as empty", R"({"user_item":null})", nullptr,
                 [](const PacketUserDataInfo& u) { EXPECT_TRUE(u.user_item.empty()); }},
        UserCase{"whole number for a decimal member", R"({"pay_price":5})", nullptr,
                 [](const PacketUserDataInfo& u) { EXPECT_DOUBLE_EQ(u.pay_price, 5.0); }},
        UserCase{"largest int", R"({"coin":2147483647})", nullptr,
                 [](const PacketUserDataInfo& u) { EXPECT_EQ(u.coin, 2147483647); }},
        UserCase{"text for a number", R"({"coin":"12"})", "coin: expected a number", nullptr},
        UserCase{"number for a text", R"({"nickname":7})", "nickname: expected a string", nullptr},
        UserCase{"fraction for a whole number", R"({"level":1.5})", "level: expected a whole number", nullptr},
        UserCase{"number past int", R"({"coin":2147483648})", "coin: number out of range", nullptr},
        UserCase{"huge negative number", R"({"coin":-99999999999999999999})", "coin: number out of range", nullptr},
        UserCase{"whole number written with a fraction", R"({"coin":5.0})", nullptr,
                 [](const PacketUserDataInfo& u) { EXPECT_EQ(u.coin, 5); }},
        UserCase{"null date-time is fine but a number is not", R"({"reg_datetime":20240301})",
                 "reg_datetime: expected a date-time text", nullptr},
        UserCase{"date-time that is no date", R"({"reg_datetime":"yesterday"})", "reg_datetime: not an ISO 8601",
                 nullptr},
        UserCase{"impossible calendar day", R"({"reg_datetime":"2023-02-29T00:00:00"})", "reg_datetime", nullptr},
        UserCase{"object for a list", R"({"user_item":{"item_idx":1}})", "user_item: expected an array", nullptr},
        UserCase{"wrong type deep in a list", R"({"user_item":[{"item_idx":1},{"count":true}]})",
                 "user_item[1].count: expected a number", nullptr},
        UserCase{"a body that is not an object", R"([1,2,3])", "expected an object", nullptr},
        UserCase{"a body that is null", R"(null)", "expected an object", nullptr},
        UserCase{"not JSON", R"(<html>502 Bad Gateway</html>)", "not JSON", nullptr},
        UserCase{"truncated JSON", R"({"coin":12,"nickname":"Ka)", "not JSON", nullptr},
        UserCase{"empty body", "", "not JSON", nullptr}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter name, so
        // "date-time with T" becomes date_time_with_T. Names differing only in punctuation would
        // collide, and duplicates are rejected.
        std::string slug;
        // The cast matters because std::isalnum is undefined for negative char values.
        for (const char* p = info.param.name; *p; ++p) slug += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return slug;
    });

struct GridCase {
    // Used unchanged as the test's name, so it must be unique and hold no spaces or punctuation.
    const char* name;
    // Raw JSON placed after the base_map key, so a text cell needs its own quotes.
    const char* baseMap;
    bool ok;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class GridRules : public testing::TestWithParam<GridCase> {};

TEST_P(GridRules, NeedsFiveRowsOfFive) {
    const auto& c = GetParam();
    // For the Null row this builds {"base_map":null}, a complete body whose only member is the
    // grid.
    auto result = protocol::ReadJson<PacketDailyBingoData>(std::string(R"({"base_map":)") + c.baseMap + "}");
    EXPECT_EQ(static_cast<bool>(result), c.ok) << result.ErrorText();
    if (!c.ok) {
        // The error has to name the member, so a failure for some unrelated reason does not pass
        // as a refused grid.
        EXPECT_NE(result.ErrorText().find("base_map"), std::string::npos) << result.ErrorText();
    }
}

// Null is accepted in place of a grid, but 25 numbers in one flat array are not: the count alone
// is not enough without the rows. ShortRow drops one cell from the second row only, so each row's
// length has to be checked, not just the first's.
INSTANTIATE_TEST_SUITE_P(
    Rules, GridRules,
    testing::Values(
        GridCase{"FiveByFive", "[[1,2,3,4,5],[6,7,8,9,10],[11,12,99,14,15],[16,17,18,19,20],[21,22,23,24,25]]", true},
        GridCase{"Null", "null", true},
        GridCase{"FourRows", "[[1,2,3,4,5],[6,7,8,9,10],[11,12,99,14,15],[16,17,18,19,20]]", false},
        GridCase{"ShortRow", "[[1,2,3,4,5],[6,7,8,9],[11,12,99,14,15],[16,17,18,19,20],[21,22,23,24,25]]", false},
        GridCase{"FlatArray", "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25]", false},
        GridCase{"TextCell", R"([[1,2,3,4,5],[6,7,8,9,10],[11,12,"x",14,15],[16,17,18,19,20],[21,22,23,24,25]])",
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// The cells are chosen to expose swapped indexes: [0][1] would give 2 instead of 16, and [4][0]
// would give 61 instead of 5. The centre reads 99 either way.
TEST(GridRules, IndexedRowThenColumn) {
    auto result = protocol::ReadJson<PacketDailyBingoData>(
        R"({"base_map":[[1,16,31,46,61],[2,17,32,47,62],[3,18,99,48,63],[4,19,34,49,64],[5,20,35,50,65]]})");
    ASSERT_TRUE(result) << result.ErrorText();
    EXPECT_EQ(result->base_map[0][1], 16);  // top row, I column
    EXPECT_EQ(result->base_map[2][2], 99);  // free centre
    EXPECT_EQ(result->base_map[4][0], 5);   // bottom row, B column
}

TEST(AbsentRecords, OptionalRecordIsNoneWhenAbsentOrNull) {
    // Both spellings must end in the same empty optional, so callers need not tell a missing
    // record from a null one.
    for (const char* body : {R"({})", R"({"userMessage":null})"}) {
        auto result = protocol::ReadJson<PacketMessageAccept>(body);
        ASSERT_TRUE(result) << result.ErrorText();
        EXPECT_FALSE(result->userMessage) << body;
    }
}

// Here data is present but postRankInfo is not. It is a plain member, not an optional, so it reads
// as a rank of 0 and an empty list, while its sibling user is still filled.
TEST(AbsentRecords, NestedRecordLeftOutReadsAsZeroValues) {
    auto result = protocol::ReadJson<ResPacketGameEnd>(R"({"code":0,"data":{"user":{"coin":9}}})");
    ASSERT_TRUE(result) << result.ErrorText();
    EXPECT_EQ(result->data.user.coin, 9);
    EXPECT_EQ(result->data.postRankInfo.my_rank, 0);
    EXPECT_TRUE(result->data.postRankInfo.ranking_list.empty());
}

// A non-zero code is still a successful read: callers must look at code as well as the result,
// since data is then just its defaults.
TEST(AbsentRecords, RefusalWithoutDataKeepsTheCode) {
    auto result = protocol::ReadJson<ResPacketGameStart>(R"({"code":301})");
    ASSERT_TRUE(result) << result.ErrorText();
    EXPECT_EQ(result->code, 301);
    EXPECT_TRUE(result->data.bingo_data.empty());
}

}  // namespace
