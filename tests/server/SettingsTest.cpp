// Settings from a config file and the environment, and secrets kept in the data dir.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "server/Settings.h"
#include "tests/kit/TempDir.h"
#include "tests/server/harness/ServerProcess.h"

using server::Settings;

namespace {

// Stands in for the process environment, so a test sets variables without touching the real ones.
// A name that is not set gives nullptr, as getenv does. The pointer returned belongs to the map
// and lasts as long as its entry.
struct Env {
    std::map<std::string, std::string> values;
    const char* operator()(const char* name) const {
        auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    }
};

std::string WriteConfig(const testkit::TempDir& dir, const std::string& text) {
    auto path = (dir.Path() / "bingo.conf").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is returned. An earlier config in the same directory is overwritten.
    std::ofstream(path) << text;
    return path;
}

TEST(Settings, EnvironmentOverridesTheConfigFile) {
    testkit::TempDir dir;
    // The text also covers what the parser must accept: a comment line, an empty line, and an
    // equals sign with or without spaces.
    auto path = WriteConfig(dir,
                            "# operator settings\nport = 9000\nadmin_password = from-file\n"
                            "token_lifetime = 60\n\nlogin_per_minute_per_device=3\n");
    // The password is in both places and the environment must win. The body limit is set here
    // alone, and the other values come from the file alone.
    Env env{{{"BINGO_ADMIN_PASSWORD", "from-env"}, {"BINGO_BODY_LIMIT", "2048"}}};
    auto loaded = Settings::Load(path, env);
    ASSERT_TRUE(loaded) << loaded.ErrorText();
    const auto& s = *loaded;
    EXPECT_EQ(s.port, 9000);
    EXPECT_EQ(s.adminPassword, "from-env");
    EXPECT_EQ(s.tokenLifetime, std::chrono::seconds(60));
    EXPECT_EQ(s.loginPerMinutePerDevice, 3);
    EXPECT_EQ(s.bodyLimit, 2048u);
}

// An error must name the setting, or the file and line when the line cannot be split into name and
// value. Good lines before a bad one do not save the file: port = 9000 is fine, yet ball_seconds =
// 0 still refuses the whole load.
TEST(Settings, BadSettingsAreRefusedByName) {
    testkit::TempDir dir;
    struct BadCase {
        const char* name;
        const char* text;
        const char* says;  // part of the error
    };
    const BadCase cases[] = {
        {"unknown name", "colour = red\n", "unknown setting colour"},
        {"not a number", "port = eighty\n", "setting port"},
        {"out of range", "port = 70000\n", "setting port"},
        {"no equals sign", "port 8080\n", "bingo.conf:1: expected name = value"},
        {"zero lifetime", "token_lifetime = 0\n", "setting token_lifetime"},
        {"a bad line after good ones", "port = 9000\nball_seconds = 0\n", "setting ball_seconds"},
    };
    for (const auto& c : cases) {
        auto loaded = Settings::Load(WriteConfig(dir, c.text), Env{});
        ASSERT_FALSE(loaded) << c.name;
        EXPECT_NE(loaded.ErrorText().find(c.says), std::string::npos) << c.name << ": " << loaded.ErrorText();
    }
    // A config file that was asked for and is not there is an error, while passing no path at all
    // is allowed.
    auto missing = Settings::Load(std::string("/nonexistent/bingo.conf"), Env{});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.ErrorText().find("/nonexistent/bingo.conf"), std::string::npos);
    // Values from the environment are checked too, and the error uses the setting's own name,
    // threads, not the variable's.
    auto fromEnv = Settings::Load(std::nullopt, Env{{{"BINGO_THREADS", "1"}}});
    ASSERT_FALSE(fromEnv);
    EXPECT_NE(fromEnv.ErrorText().find("setting threads"), std::string::npos);
}

// The test clock is the operator's to switch on, and never on an address others can reach.
TEST(Settings, TestClockIsOffAndOnlyOnLoopback) {
    auto plain = Settings::Load(std::nullopt, Env{});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->testClock);
    auto on = Settings::Load(std::nullopt, Env{{{"BINGO_TEST_CLOCK", "1"}}});
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->testClock);
    EXPECT_TRUE(on->Check());
    // Only the pair is refused. With the clock on, the open address fails the check; with the
    // clock off, the same address passes.
    Settings exposed = *on;
    exposed.bind = "0.0.0.0";
    EXPECT_FALSE(exposed.Check());
    exposed.testClock = false;
    EXPECT_TRUE(exposed.Check());
}

// The first call makes both secrets and leaves a note for each, the second reads them back from
// the same directory without a note, and the third has both given and must not even create its
// directory.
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
        // The mask 077 covers the rights of group and others. Mode 0600 gives 0, while 0644 would
        // give 044 and fail.
        EXPECT_EQ(st.st_mode & 077, 0u) << file;
    }
    // Notes are meant to be shown, so the secret itself must not be in them.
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

// What a kept secret file may be damaged into; each is refused by name, never used as a key.
TEST(Settings, ADamagedSecretFileIsRefusedNamingTheFile) {
    const std::string good(64, 'a');
    // Empty, a lone newline, one character short, one too long, a second line, two bytes that are
    // not text, and 64 letters of which none is a hex digit.
    for (const std::string& bytes :
         {std::string(), std::string("\n"), good.substr(0, 63) + "\n", good + "0\n", good + "\nsecond line\n",
          std::string("\xff\xfe") + good.substr(2), std::string(64, 'g')}) {
        // Each file is damaged by itself in a new directory, so a refusal can come from that file
        // alone.
        for (const char* file : {"token-pepper", "receipt-key"}) {
            testkit::TempDir dir;
            Settings settings;
            settings.dataDir = dir.Path().string();
            const auto path = dir.Path() / file;
            std::ofstream(path, std::ios::binary) << bytes;
            // Caught by hand because the message matters too: it must give the full path of the
            // damaged file.
            try {
                settings.ProvideSecrets();
                ADD_FAILURE() << file << " accepted holding '" << bytes << "'";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(path.string() + " is damaged"), std::string::npos) << e.what();
            }
            // The refused file must stay where it is and not be deleted.
            EXPECT_TRUE(std::filesystem::exists(path)) << file;
        }
    }
    // The good form for comparison: 64 hex digits and one newline, which is not part of the
    // secret.
    testkit::TempDir dir;
    std::ofstream(dir.Path() / "token-pepper") << good << "\n";
    Settings settings;
    settings.dataDir = dir.Path().string();
    settings.ProvideSecrets();
    EXPECT_EQ(settings.tokenPepper, good);
}

// A SQLite file in a directory others share (the system's temporary one) leaves that
// directory as it was: the secrets go to the server's own data dir, and a data dir that others
// may write is refused rather than locked down.
TEST(Settings, ASharedDirectoryIsNeitherChangedNorUsedForSecrets) {
    testkit::TempDir shared, home, logs;
    // World-writable with the sticky bit, as /tmp usually is. It is set with chmod because that
    // ignores the umask.
    ASSERT_EQ(chmod(shared.Path().c_str(), 01777), 0);
    auto env = testing_server::DefaultServerEnv();
    // The default environment's secrets are taken out, so that the server has to make and store
    // its own.
    env.erase("BINGO_TOKEN_PEPPER");
    env.erase("BINGO_RECEIPT_KEY");
    env["BINGO_DATA_DIR"] = "";
    // Points the user's data directory at a temporary one, so the test does not write into the
    // real home.
    env["XDG_DATA_HOME"] = home.Path().string();
    const std::string db = "sqlite:" + (shared.Path() / "bingo.db").string();
    {
        // The inner block ends the server before the directories are looked at.
        testing_server::ServerProcess server(db, logs.Path() / "beside", env);
        testing_server::SignInGuest(server, "device-a");
    }
    struct stat st {};
    ASSERT_EQ(stat(shared.Path().c_str(), &st), 0);
    // The mask 07777 takes in the sticky bit as well as the nine permission bits, so losing either
    // would show.
    EXPECT_EQ(st.st_mode & 07777, 01777u);
    for (const char* file : {"token-pepper", "receipt-key"}) {
        EXPECT_FALSE(std::filesystem::exists(shared.Path() / file)) << file;
        EXPECT_TRUE(std::filesystem::exists(home.Path() / "bingo-server" / file)) << file;
    }

    env["BINGO_DATA_DIR"] = shared.Path().string();
    // Named outright as the data dir, the shared directory must stop the server from starting, and
    // its mode must again be unchanged.
    EXPECT_THROW(testing_server::ServerProcess(db, logs.Path() / "named", env), std::runtime_error);
    ASSERT_EQ(stat(shared.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 01777u);
}

}  // namespace
