#pragma once
// Compares a written body with a golden one member by member, so a failure names the member.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

inline void ExpectSameMembers(const std::string& written, const char* golden) {
    auto actual = nlohmann::json::parse(written, nullptr, false);
    auto expected = nlohmann::json::parse(golden);
    ASSERT_TRUE(actual.is_object()) << written;
    for (const auto& [name, value] : expected.items()) {
        ASSERT_TRUE(actual.contains(name)) << "missing member " << name << " in " << written;
        EXPECT_EQ(actual[name], value) << "member " << name;
    }
    for (const auto& [name, value] : actual.items())
        EXPECT_TRUE(expected.contains(name)) << "unexpected member " << name << " = " << value;
    EXPECT_EQ(written.find_first_of("\n\t"), std::string::npos) << "body is not compact";
}
