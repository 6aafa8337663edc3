// The game started on a data folder whose files were damaged: it starts, says what it did in
// its log (read while it runs) and to the player, and deletes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>

#include "tests/e2e/ProgramRun.h"
#include "tests/kit/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testkit::TempDir;
const std::string bingo = BINGO_PROGRAM;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the headless game on `data` until its log holds `line`, which must happen while it runs.
ProgramResult RunUntilLogged(const fs::path& data, const std::string& line) {
    const fs::path log = data / "bingo.log";
    return RunProgram(bingo, {"--headless", "--seconds", "100000", "--data-dir", data.string()}, {}, 60,
                      [&] { return ReadAll(log).find(line) != std::string::npos; });
}

TEST(DamagedFiles, AnOverLongDeviceIdIsReplacedAndLogged) {
    TempDir data;
    WriteAll(data.Path() / "device_id", std::string(300, 'z'));
    auto run = RunProgram(bingo, {"--headless", "--seconds", "1", "--data-dir", data.Path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::regex_match(ReadAll(data.Path() / "device_id"), std::regex("[0-9a-f]{32}")));
    EXPECT_NE(ReadAll(data.Path() / "bingo.log").find("device id file"), std::string::npos) << run.output;
}

// A device id that cannot be kept at all (a folder in its place) stops the start with a line
// naming it on the terminal, not a silent exit.
TEST(DamagedFiles, ADeviceIdThatCannotBeKeptStopsTheStartSayingWhy) {
    TempDir data;
    fs::create_directories(data.Path() / "device_id" / "inside");
    auto run = RunProgram(bingo, {"--headless", "--seconds", "1", "--data-dir", data.Path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("bingo: cannot keep the device id"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(data.Path() / "device_id" / "inside"));
}

TEST(DamagedFiles, ADatabaseTheServerCannotOpenIsMovedAsideAndThePlayerTold) {
    TempDir data;
    const fs::path db = data.Path() / "server" / "bingo.db";
    const std::string junk(5000, '\x7f');
    WriteAll(db, junk);
    auto run = RunUntilLogged(data.Path(), "told the player that the local progress was reset");
    ASSERT_TRUE(run.stoppedWhenAsked) << run.output << ReadAll(data.Path() / "bingo.log");

    std::vector<fs::path> moved;
    for (const auto& entry : fs::directory_iterator(db.parent_path()))
        if (entry.path().filename().string().starts_with("bingo.db.damaged-")) moved.push_back(entry.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadAll(moved[0]), junk);
    EXPECT_TRUE(fs::exists(db));
    const std::string log = ReadAll(data.Path() / "bingo.log");
    EXPECT_NE(log.find("server: "), std::string::npos);
    EXPECT_NE(log.find("not a database"), std::string::npos) << log;

    // The fresh database is sound: a second start keeps it, and the server comes up on it.
    fs::remove(data.Path() / "bingo.log");
    auto again = RunUntilLogged(data.Path(), "local server: ready at");
    ASSERT_TRUE(again.stoppedWhenAsked) << again.output;
    int damaged = 0;
    for (const auto& entry : fs::directory_iterator(db.parent_path()))
        damaged += entry.path().filename().string().starts_with("bingo.db.damaged-");
    EXPECT_EQ(damaged, 1);
}

class DamagedSecret : public testing::TestWithParam<const char*> {};

// The server's refusal reaches the game's log while the game still runs, and the player.
TEST_P(DamagedSecret, IsRefusedNamingTheFileAndKept) {
    TempDir data;
    const fs::path file = data.Path() / "server" / GetParam();
    const std::string junk = "0123abcd\n";
    WriteAll(file, junk);
    auto run = RunUntilLogged(data.Path(), "told the player that the local server stopped");
    ASSERT_TRUE(run.stoppedWhenAsked) << run.output << ReadAll(data.Path() / "bingo.log");
    const std::string log = ReadAll(data.Path() / "bingo.log");
    EXPECT_TRUE(std::regex_search(log, std::regex("error server: .*" + file.string() + " is damaged"))) << log;
    EXPECT_EQ(ReadAll(file), junk);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSecret, testing::Values("token-pepper", "receipt-key"), [](const auto& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}  // namespace
