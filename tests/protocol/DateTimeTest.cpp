// Date-times arrive in several ISO 8601 spellings and always leave in one.
#include "protocol/DateTime.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// Checks ParseDateTime and FormatDateTime against instants that this helper builds from calendar
// fields, counted as UTC. Parsing is driven by a table of spellings, each paired with its instant
// or with nothing when it must be refused. Formatting is checked against exact text, and a last
// test feeds written text back into the parser to show that the two agree.
sys_seconds At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

struct ParseCase {
    const char* text;
    std::optional<sys_seconds> expected;  // none: rejected
};

// GoogleTest finds this by argument-dependent lookup and prints the spelling instead of the raw
// bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.text; }

class DateTimeParse : public testing::TestWithParam<ParseCase> {};

TEST_P(DateTimeParse, ReadsAsUtc) {
    EXPECT_EQ(protocol::ParseDateTime(GetParam().text), GetParam().expected) << GetParam().text;
}

// An offset is subtracted to reach UTC and may change the day: 01:30:15+0900 is 16:30:15 on the
// day before, 29 February in a leap year, and 22:00:00-05 is 03:00:00 on the next day. Fractions
// are cut, not rounded, so .9999999 stays at second 15. Refused are impossible dates and times, a
// date without a time, a dot without digits, a one-digit offset, trailing text and a two-digit
// year.
INSTANTIATE_TEST_SUITE_P(
    Spellings, DateTimeParse,
    testing::Values(ParseCase{"2024-03-01T09:30:15", At(2024, 3, 1, 9, 30, 15)},
                    ParseCase{"2024-03-01 09:30:15", At(2024, 3, 1, 9, 30, 15)},
                    ParseCase{"2024-03-01T09:30", At(2024, 3, 1, 9, 30, 0)},
                    ParseCase{"2024-03-01T09:30:15Z", At(2024, 3, 1, 9, 30, 15)},
                    ParseCase{"2024-03-01T09:30:15.9999999", At(2024, 3, 1, 9, 30, 15)},
                    ParseCase{"2024-03-01T09:30:15.5Z", At(2024, 3, 1, 9, 30, 15)},
                    ParseCase{"2024-03-01T09:30:15+09:00", At(2024, 3, 1, 0, 30, 15)},
                    ParseCase{"2024-03-01T01:30:15+0900", At(2024, 2, 29, 16, 30, 15)},
                    ParseCase{"2024-03-01T22:00:00-05", At(2024, 3, 2, 3, 0, 0)},
                    ParseCase{"0001-01-01T00:00:00", At(1, 1, 1, 0, 0, 0)},
                    ParseCase{"2024-02-29T12:00:00", At(2024, 2, 29, 12, 0, 0)},
                    ParseCase{"2023-02-29T12:00:00", std::nullopt}, ParseCase{"2024-13-01T00:00:00", std::nullopt},
                    ParseCase{"2024-03-01T24:00:00", std::nullopt}, ParseCase{"2024-03-01T09:60:00", std::nullopt},
                    ParseCase{"2024-03-01", std::nullopt}, ParseCase{"2024-03-01T09:30:15.", std::nullopt},
                    ParseCase{"2024-03-01T09:30:15+9", std::nullopt},
                    ParseCase{"2024-03-01T09:30:15 trailing", std::nullopt},
                    ParseCase{"24-03-01T09:30:15", std::nullopt}, ParseCase{"", std::nullopt}));

TEST(DateTimeFormat, WritesOneCanonicalForm) {
    EXPECT_EQ(protocol::FormatDateTime(At(2024, 3, 1, 9, 5, 7)), "2024-03-01T09:05:07Z");
    // The year is padded to four digits, a form the parser needs since it refuses "24-03-01".
    EXPECT_EQ(protocol::FormatDateTime(At(1, 1, 1, 0, 0, 0)), "0001-01-01T00:00:00Z");
    // This instant is one second before the epoch, a count of -1. Splitting it into day and time
    // must round down, since rounding toward zero would land on 1 January 1970.
    EXPECT_EQ(protocol::FormatDateTime(At(1969, 12, 31, 23, 59, 59)), "1969-12-31T23:59:59Z");
}

TEST(DateTimeFormat, ReadsBackWhatItWrote) {
    for (auto at : {At(2024, 3, 1, 9, 5, 7), At(1999, 12, 31, 23, 59, 59), At(2100, 2, 28, 0, 0, 1)})
        EXPECT_EQ(protocol::ParseDateTime(protocol::FormatDateTime(at)), at);
}

}  // namespace
