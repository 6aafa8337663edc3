// The game program as a player starts it: flags, exit codes, files written, screenshots.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/e2e/ProgramRun.h"
#include "tests/kit/TempDir.h"

namespace {

using testkit::TempDir;

// Runs the game program, whose path the build passes in as a macro, and judges it from outside: by
// exit code, printed text and files left behind. Tests that start the game proper give it a fresh
// temporary data folder. The help and bad-flag tests give none, since the run should end at its
// arguments. Environment variables are emptied or set for each run, to stage a machine with no
// display or no sound card.
const std::string bingo = BINGO_PROGRAM;

// Lists regular files at any depth. Folders are not counted, so an empty folder left behind goes
// unnoticed.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

TEST(BingoProgram, HeadlessRunsTheAskedGameTimeAndKeepsEveryFileInTheDataDir) {
    TempDir home, data;
    // Programs that follow the XDG rules treat an empty variable as unset and fall back to folders
    // under HOME, so a stray write lands in the folder checked below.
    auto run = RunProgram(bingo, {"--headless", "--seconds", "3", "--data-dir", data.Path().string()},
                          {{"HOME", home.Path().string()}, {"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", ""}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The message is built only when the check fails, so index 0 is never read from an empty list.
    EXPECT_TRUE(FilesUnder(home.Path()).empty()) << "wrote outside --data-dir: " << FilesUnder(home.Path())[0];
    // Shows that the run did write files, so the empty home means something.
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "bingo.log"));
}

TEST(BingoProgram, ScreenshotShowsTheTitleWithNoDisplay) {
    TempDir data;
    const auto png = data.Path() / "title.png";
    auto run =
        RunProgram(bingo,
                   {"--screenshot", png.string(), "--at", "2", "--size", "360x640", "--data-dir", data.Path().string()},
                   {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    SDL_Surface* image = IMG_Load(png.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 360);
    EXPECT_EQ(image->h, 640);
    // A drawn screen, not a cleared one: many colours.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<std::uint32_t> colours;
    // After the conversion each pixel is one 32-bit value and rows have no padding, so a single
    // index can run over the whole picture.
    const auto* pixels = static_cast<const std::uint32_t*>(rgba->pixels);
    // Every 7th pixel of 360 x 640 gives about 32,900 samples. As 7 does not divide 360, the
    // sampled columns shift from row to row.
    for (int i = 0; i < rgba->w * rgba->h; i += 7) colours.insert(pixels[i]);
    EXPECT_GT(colours.size(), 50u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(image);
}

// With no driver named, SDL would otherwise settle on one that shows the window nowhere and
// the run would go on as if it had one.
TEST(BingoProgram, NoDisplayPointsToHeadless) {
    TempDir data;
    auto run = RunProgram(bingo, {"--seconds", "1", "--data-dir", data.Path().string()},
                          {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

// Sound and display libraries print their probing on stderr (eight lines with no sound card);
// the terminal gets one line at most, the log the rest.
TEST(BingoProgram, AudioLibraryLinesGoToTheLogNotTheTerminal) {
    TempDir data;
    auto run = RunProgram(bingo, {"--seconds", "0.5", "--data-dir", data.Path().string()},
                          {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "alsa"}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
    std::size_t said = 0;
    // Counts by searching again from one past the last hit.
    for (auto at = run.output.find("no sound device"); at != std::string::npos;
         at = run.output.find("no sound device", at + 1))
        ++said;
    // Zero is fine too: a machine with a working sound card has nothing to report.
    EXPECT_LE(said, 1u) << run.output;
}

// One bad command line. `name` becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores; `says` must appear in the output.
struct BadFlagCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

class BingoBadFlags : public testing::TestWithParam<BadFlagCase> {};

TEST_P(BingoBadFlags, StopWithAClearMessage) {
    const auto& c = GetParam();
    auto run = RunProgram(bingo, c.args);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, BingoBadFlags,
    testing::Values(BadFlagCase{"size_not_a_size", {"--headless", "--size", "big"}, "WIDTHxHEIGHT"},
                    BadFlagCase{"size_too_small", {"--headless", "--size", "10x10"}, "WIDTHxHEIGHT"},
                    BadFlagCase{"unknown_flag", {"--fly"}, "--fly"},
                    BadFlagCase{"seconds_not_a_number", {"--headless", "--seconds", "soon"}, "--seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BingoProgram, HelpDescribesEveryFlag) {
    auto run = RunProgram(bingo, {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // The list is kept by hand: a new flag is checked only once it is added here.
    for (const char* flag : {"--headless", "--seconds", "--screenshot", "--at", "--size", "--data-dir", "--server"})
        EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
}

}  // namespace
