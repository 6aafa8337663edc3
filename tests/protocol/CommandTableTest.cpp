// The command table both ends route by.
#include "protocol/Commands.h"
#include "protocol/JsonMapping.h"

#include <gtest/gtest.h>

#include <set>
#include <type_traits>

namespace {

using protocol::commands::kAll;
using protocol::commands::kTable;

// Walks the command table in its two forms. kTable is a uniform list of name, path and token flag,
// so plain loops can check routing and access. kAll is a tuple whose elements keep their own
// Request and Answer types, so those tests unpack it with std::apply and run a generic lambda on
// each command.
TEST(CommandTable, EveryCommandIsAPostUnderApiV1) {
    std::set<std::string_view> names;
    for (const auto& command : kTable) {
        // With a start position of 0, rfind can match only at the very beginning, which makes it a
        // prefix test.
        EXPECT_EQ(command.path.rfind("/api/v1/", 0), 0u) << command.name;
        EXPECT_TRUE(names.insert(command.name).second) << "duplicate " << command.name;
    }
}

// The comparison works both ways: a command that drops the token by mistake fails, and so does a
// login or spec command that demands it.
TEST(CommandTable, OnlySpecAndLoginGoWithoutTheToken) {
    for (const auto& command : kTable) {
        bool open = command.path.rfind("/api/v1/spec/", 0) == 0 || command.path == "/api/v1/user/login";
        EXPECT_EQ(command.needsToken, !open) << command.name;
    }
}

TEST(CommandTable, PathsAreUniqueButForTheTenTableCommands) {
    std::multiset<std::string_view> paths;
    for (const auto& command : kTable) paths.insert(command.path);
    // A path shared by accident gives a count of 2 for both commands, so the failure output names
    // each of them.
    for (const auto& command : kTable)
        EXPECT_EQ(paths.count(command.path), command.path == "/api/v1/spec/get_spec_data" ? 10u : 1u) << command.name;
}

// The unnamed tuple parameter serves only to deduce the command types. The check runs while
// compiling, so a record without its envelope base stops the build.
template <class... C>
constexpr bool AllDeriveFromTheEnvelopes(const std::tuple<C...>&) {
    return ((std::is_base_of_v<ReqPacketBase, typename C::Request> &&
             std::is_base_of_v<ResPacketBase, typename C::Answer>)&&...);
}
static_assert(AllDeriveFromTheEnvelopes(kAll));

// A bare-array answer is read under the shell; its member must exist and be the array.
TEST(CommandTable, ShellAnswersReadAndWriteBareArrays) {
    int shells = 0;
    std::apply(
        [&](const auto&... command) {
            auto check = [&](const auto& c) {
                using Answer = typename std::decay_t<decltype(c)>::Answer;
                // This return, like the ASSERT below, leaves only the inner lambda, so the
                // remaining commands are still checked.
                if (c.shell.empty()) return;
                ++shells;
                auto read = protocol::ReadAnswer<Answer>("[{}]", c.shell);
                ASSERT_TRUE(read) << c.name << ": " << read.ErrorText();
                EXPECT_EQ(protocol::ToJson(*read)[std::string(c.shell)].size(), 1u) << c.name;
                // A default answer holds no rows and must come out as a bare empty array, with no
                // envelope around it.
                EXPECT_EQ(protocol::WriteAnswer(Answer{}, c.shell), "[]") << c.name;
            };
            (check(command), ...);
        },
        kAll);
    // Guards against a hollow pass: if every shell were empty, the checks above would all be
    // skipped. Adding or removing a bare-array command means changing this number.
    EXPECT_EQ(shells, 11);
}

// Each one-table request names the table whose shell its command reads the answer under.
TEST(CommandTable, TableRequestsMatchTheirShells) {
    std::apply(
        [](const auto&... command) {
            auto check = [](const auto& c) {
                using Request = typename std::decay_t<decltype(c)>::Request;
                // Only these requests are sure to have a data member; for the others the branch is
                // discarded, so it need not compile.
                if constexpr (std::is_base_of_v<ReqPacketGetSpecData, Request>) {
                    std::string table = Request{}.data;
                    // For the starter pack, "shop_starter" gives the shell "spec_shop_starter".
                    EXPECT_EQ("spec_" + table, c.shell) << c.name;
                    bool listed = false;
                    for (const auto& t : protocol::kSpecTables) listed |= t.name == table && t.shell == c.shell;
                    EXPECT_TRUE(listed) << table;
                }
            };
            (check(command), ...);
        },
        kAll);
}

TEST(CommandTable, AllTablesAnswerHasAMemberPerTable) {
    auto json = protocol::ToJson(ResPacketGetSpecData_All{});
    for (const auto& table : protocol::kSpecTables) EXPECT_TRUE(json.contains(std::string(table.name))) << table.name;
}

}  // namespace
