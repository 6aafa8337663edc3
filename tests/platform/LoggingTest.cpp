/*
 * Checks two things that share the process's stderr: the logger, which must reach both bingo.log
 * and the terminal, and the capture object that collects what libraries print. A redirect at
 * descriptor level sends stderr to a temp file, so a test can read back what a user would have
 * seen. The logging tests replace spdlog's global default logger, so they save the old one first
 * and put it back before they end.
 */
#include "platform/Logging.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/StderrCapture.h"
#include "tests/kit/TempDir.h"

namespace platform {
namespace {

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed search
// and not as an exception.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Points stderr at a file for the test's length, so what reached "the terminal" can be read.
class StderrToFile {
public:
    // The old descriptor is duplicated first so that the destructor can bring it back. After dup2,
    // descriptor 2 refers to the file by itself, which is why fd can be closed at once.
    explicit StderrToFile(const std::filesystem::path& path) : _path(path) {
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~StderrToFile() {
        // The flush has to come before dup2, or buffered text would land on the restored stderr
        // and not in the file.
        std::fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }
    std::string Text() const {
        std::fflush(stderr);
        return ReadAll(_path);
    }

private:
    std::filesystem::path _path;
    int _saved = -1;
};

TEST(Logging, WritesToTheDataDirAndShowsDebugLinesOnlyWhenAsked) {
    auto previous = spdlog::default_logger();
    testkit::TempDir dir;
    Logging::Setup(dir.Path(), false);
    spdlog::debug("hidden detail");
    spdlog::info("lobby opened");
    Logging::SetDebug(true);
    spdlog::debug("shown detail");
    // The logger under test is still the default one here; after the next line this call would
    // flush the old logger.
    spdlog::default_logger()->flush();
    spdlog::set_default_logger(previous);

    std::ifstream in(dir.Path() / "bingo.log");
    std::string log{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(log.find("lobby opened"), std::string::npos);
    EXPECT_NE(log.find("shown detail"), std::string::npos);
    EXPECT_EQ(log.find("hidden detail"), std::string::npos);
}

// The file is read without a flush: a line held in a buffer until exit fails here.
TEST(Logging, EveryLineIsInTheFileAsSoonAsItIsWrittenAndFileOnlyLinesStayOffTheTerminal) {
    auto previous = spdlog::default_logger();
    testkit::TempDir dir;
    std::string terminal;
    {
        StderrToFile redirected(dir.Path() / "terminal");
        Logging::Setup(dir.Path(), false);
        spdlog::info("signed in as guest");
        EXPECT_NE(ReadAll(dir.Path() / "bingo.log").find("signed in as guest"), std::string::npos);
        Logging::FileOnly()->info("server: 42 requests");
        EXPECT_NE(ReadAll(dir.Path() / "bingo.log").find("server: 42 requests"), std::string::npos);
        terminal = redirected.Text();
        spdlog::set_default_logger(previous);
    }
    EXPECT_NE(terminal.find("signed in as guest"), std::string::npos);
    EXPECT_EQ(terminal.find("42 requests"), std::string::npos) << terminal;
}

TEST(StderrCapture, TakesWhatLibrariesPrintAndGivesStderrBack) {
    testkit::TempDir dir;
    std::vector<std::string> lines;
    std::string terminal;
    {
        StderrToFile redirected(dir.Path() / "terminal");
        {
            StderrCapture capture;
            std::fprintf(stderr, "ALSA lib confmisc.c: cannot find card '0'\n");
            const char raw[] = "\nraw write, no newline";
            // write bypasses stdio, so this passes only if the capture works on the descriptor.
            // The leading newline follows one already printed and makes an empty line; two entries
            // are expected below, so empty lines are left out and an unfinished last line still
            // counts.
            EXPECT_EQ(write(STDERR_FILENO, raw, sizeof raw - 1), static_cast<ssize_t>(sizeof raw - 1));
            lines = capture.Lines();
        }
        // The capture has ended, so this text must reach the outer redirect, and it must be alone
        // there: captured lines are not replayed.
        std::fprintf(stderr, "after\n");
        terminal = redirected.Text();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"ALSA lib confmisc.c: cannot find card '0'", "raw write, no newline"}));
    EXPECT_EQ(terminal, "after\n");
}

}  // namespace
}  // namespace platform
