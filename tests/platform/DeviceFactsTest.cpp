/*
 * Checks the facts the platform layer gives about the device and the build, the fixed-step clock,
 * and the opening of web addresses. Files go into temporary directories, and environment variables
 * steer where the data directory and the opener are looked up. The opener tests put a script first
 * on PATH and read back the arguments it recorded, so no real browser starts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "platform/AppVersion.h"
#include "platform/DataDir.h"
#include "platform/DeviceId.h"
#include "platform/UrlOpener.h"
#include "platform/VirtualClock.h"
#include "tests/kit/TempDir.h"

namespace platform {
namespace {

TEST(DeviceId, IsMadeOnceAndKeptAndRemadeWhenDamaged) {
    testkit::TempDir dir, other;
    auto first = DeviceId::LoadOrCreate(dir.Path());
    ASSERT_TRUE(first) << first.ErrorText();
    EXPECT_TRUE(std::regex_match(first.Value(), std::regex("[0-9a-f]{32}"))) << first.Value();
    // Loading again from the same directory must give the stored id, while another directory gets
    // its own.
    EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path()).Value(), first.Value());
    EXPECT_NE(DeviceId::LoadOrCreate(other.Path()).Value(), first.Value());

    // This text is not 32 hex digits, so it must be replaced, and the replacement must then be
    // kept like a first id.
    std::ofstream(dir.Path() / "device_id") << "../../etc/passwd";
    auto remade = DeviceId::LoadOrCreate(dir.Path());
    ASSERT_TRUE(remade);
    EXPECT_TRUE(std::regex_match(remade.Value(), std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path()).Value(), remade.Value());
}

TEST(DataDir, IsTheGivenDirectoryElseTheXdgDataHome) {
    testkit::TempDir dir;
    auto given = DataDir::Resolve(dir.Path() / "mine");
    ASSERT_TRUE(given) << given.ErrorText();
    EXPECT_EQ(given.Value(), dir.Path() / "mine");
    EXPECT_TRUE(std::filesystem::is_directory(given.Value()));
    struct stat info {};
    ::stat(given.Value().c_str(), &info);
    // The mask drops the file type bits and leaves the permissions: the owner alone may enter.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    setenv("XDG_DATA_HOME", (dir.Path() / "xdg").c_str(), 1);
    EXPECT_EQ(DataDir::Resolve(std::nullopt).Value(), dir.Path() / "xdg" / "bingo");
    // A relative XDG path does not count, so the result falls back to the default under HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", (dir.Path() / "home").c_str(), 1);
    EXPECT_EQ(DataDir::Resolve(std::nullopt).Value(), dir.Path() / "home" / ".local" / "share" / "bingo");
}

TEST(AppVersion, ComesFromTheBuild) { EXPECT_TRUE(std::regex_match(AppVersion(), std::regex(R"(\d+\.\d+\.\d+)"))); }

TEST(VirtualClock, StepsExactlyTwentyMillisecondsPerFrame) {
    VirtualClock clock;
    double total = 0;
    for (int i = 0; i < 350; ++i) total += clock.NextFrame();
    EXPECT_DOUBLE_EQ(clock.NextFrame(), 0.02);
    // 350 steps of 0.02 make 7 seconds; the tolerance allows for rounding in the sum.
    EXPECT_NEAR(total, 7.0, 1e-9);
}

// A stand-in browser opener on PATH that writes down the arguments it was given.
class FakeOpener : public testing::Test {
protected:
    void SetUp() override {
        auto script = _dir.Path() / "xdg-open";
        // The script writes to a .part file and renames it, so a record that exists is complete.
        // Each argument ends in a bar, which makes a split address or an extra argument visible.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << Record().string() << ".part\"\nmv \""
                              << Record().string() << ".part\" \"" << Record().string() << "\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        _oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The script still needs mv, hence the system directories after its own.
        setenv("PATH", (_dir.Path().string() + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override { setenv("PATH", _oldPath.c_str(), 1); }

    std::filesystem::path Record() const { return _dir.Path() / "opened"; }
    std::string WaitForRecord() const {
        // The opener may still be running when Open returns, so this waits up to 500 times 10 ms,
        // or 5 seconds.
        for (int i = 0; i < 500 && !std::filesystem::exists(Record()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(Record());
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testkit::TempDir _dir;
    std::string _oldPath;
};

TEST_F(FakeOpener, AWebAddressReachesTheOpenerAsOneUntouchedArgument) {
    // The semicolon, ampersand, $( ) and backquotes would each mean something to a shell, so an
    // equal record shows that none interpreted them.
    const std::string url = "https://store.example/app?id=1;touch%20x&b=$(id)`id`";
    ASSERT_TRUE(UrlOpener::Open(url));
    EXPECT_EQ(WaitForRecord(), url + "|");
}

TEST_F(FakeOpener, AnythingButAWebAddressIsRefusedUnopened) {
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "-h", "", "https://x.example/a b", "https://x.example/\nrm"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(UrlOpener::Open(url));
    }
    // The scheme is matched without regard to case, and the address is passed on as it was
    // written.
    ASSERT_TRUE(UrlOpener::Open("HTTP://x.example/"));
    EXPECT_EQ(WaitForRecord(), "HTTP://x.example/|") << "only the last, allowed address ran the opener";
}

}  // namespace
}  // namespace platform
