// Settings from a config file and the environment, and secrets kept in the data dir.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "server/Settings.h"
#include "tests/kit/TempDir.h"

using server::Settings;

namespace {

struct Env {
    std::map<std::string, std::string> values;
    const char* operator()(const char* name) const {
        auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    }
};

std::string WriteConfig(const testkit::TempDir& dir, const std::string& text) {
    auto path = (dir.Path() / "bingo.conf").string();
    std::ofstream(path) << text;
    return path;
}

TEST(Settings, EnvironmentOverridesTheConfigFile) {
    testkit::TempDir dir;
    auto path = WriteConfig(dir, "# operator settings\nport = 9000\nadmin_password = from-file\n"
                                 "token_lifetime = 60\n\nlogin_per_minute_per_device=3\n");
    Env env{{{"BINGO_ADMIN_PASSWORD", "from-env"}, {"BINGO_BODY_LIMIT", "2048"}}};
    auto s = Settings::Load(path, env);
    EXPECT_EQ(s.port, 9000);
    EXPECT_EQ(s.adminPassword, "from-env");
    EXPECT_EQ(s.tokenLifetime, std::chrono::seconds(60));
    EXPECT_EQ(s.loginPerMinutePerDevice, 3);
    EXPECT_EQ(s.bodyLimit, 2048u);
}

TEST(Settings, BadSettingsAreRefusedByName) {
    testkit::TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"unknown name", "colour = red\n"},
        {"not a number", "port = eighty\n"},
        {"out of range", "port = 70000\n"},
        {"no equals sign", "port 8080\n"},
        {"zero lifetime", "token_lifetime = 0\n"},
    };
    for (const auto& [name, text] : cases)
        EXPECT_THROW(Settings::Load(WriteConfig(dir, text), Env{}), std::runtime_error) << name;
    EXPECT_THROW(Settings::Load(std::string("/nonexistent/bingo.conf"), Env{}), std::runtime_error);
}

TEST(Settings, MissingSecretsAreGeneratedOnceAndKeptPrivate) {
    testkit::TempDir dir;
    Settings first;
    first.dataDir = (dir.Path() / "data").string();
    first.ProvideSecrets();
    EXPECT_EQ(first.tokenPepper.size(), 64u);
    EXPECT_EQ(first.receiptKey.size(), 64u);
    EXPECT_NE(first.tokenPepper, first.receiptKey);
    EXPECT_EQ(first.notes.size(), 2u);
    for (const char* file : {"token-pepper", "receipt-key"}) {
        struct stat st {};
        ASSERT_EQ(stat((dir.Path() / "data" / file).c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 077, 0u) << file;
    }
    for (const auto& note : first.notes) EXPECT_EQ(note.find(first.tokenPepper), std::string::npos);

    Settings second;
    second.dataDir = first.dataDir;
    second.ProvideSecrets();
    EXPECT_EQ(second.tokenPepper, first.tokenPepper);
    EXPECT_EQ(second.receiptKey, first.receiptKey);
    EXPECT_TRUE(second.notes.empty());

    Settings configured;
    configured.dataDir = (dir.Path() / "other").string();
    configured.receiptKey = "given";
    configured.tokenPepper = "given too";
    configured.ProvideSecrets();
    EXPECT_FALSE(std::filesystem::exists(configured.dataDir));
}

}  // namespace
