// The access log's writer: a stalled disk never holds up the request that adds a line, the
// lines it could not keep are counted into the log, and the file is rotated by size.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "server/http/AccessLog.h"
#include "tests/kit/TempDir.h"

using server::AccessLog;
using testkit::TempDir;

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The log writes into a pipe nobody reads: the writer blocks once the pipe is full, as on a
// stalled disk. Every line added then must return at once and be kept or counted.
TEST(AccessLog, AStalledDiskDropsAndCountsLinesInsteadOfBlocking) {
    TempDir dir;
    const auto fifo = dir.Path() / "stalled";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // so the log's open does not wait
    ASSERT_GE(reader, 0);

    constexpr int kLines = 20'000;  // about 1 MB: many times the pipe and the buffer together
    std::string read;
    {
        AccessLog log(fifo, 1ull << 40, 16 * 1024);
        for (int i = 0; i < kLines; ++i)
            log.Add("127.0.0.1 POST /api/v1/user/info 200 code=0 line " + std::to_string(i));
        EXPECT_GT(log.Dropped(), 0u) << "nothing dropped: adding must have waited for the disk";

        // The disk recovers: drain the pipe until every line is either read or counted as dropped.
        struct Tally {
            std::uint64_t kept = 0, reported = 0;
        } tally;
        char buffer[65536];
        for (int spins = 0; spins < 3000 && tally.kept + tally.reported < kLines; ++spins) {
            pollfd ready{reader, POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0) continue;
            ssize_t n = ::read(reader, buffer, sizeof buffer);
            if (n <= 0) continue;
            read.append(buffer, static_cast<std::size_t>(n));
            tally = {};
            for (const auto& line : LinesOf(read.substr(0, read.rfind('\n') + 1))) {
                if (line.find("lines dropped") == std::string::npos)
                    ++tally.kept;
                else
                    tally.reported += std::stoull(line.substr(line.find(':') + 2));
            }
        }
        EXPECT_GT(tally.reported, 0u) << "the drops were never reported";
        EXPECT_EQ(tally.reported, log.Dropped());
        EXPECT_EQ(tally.kept + tally.reported, static_cast<std::uint64_t>(kLines));
    }
    ::close(reader);
}

TEST(AccessLog, RotatesBySizeKeepingTheLinesInOrder) {
    TempDir dir;
    const auto path = dir.Path() / "access.log";
    constexpr std::size_t kRotate = 1000;
    constexpr int kLines = 150;  // about 3.5 files' worth
    {
        AccessLog log(path, kRotate);
        for (int i = 0; i < kLines; ++i) log.Add("line " + std::to_string(i) + " of the access log");
    }
    auto older = LinesOf(ReadFile(dir.Path() / "access.log.1"));
    auto newer = LinesOf(ReadFile(path));
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "access.log.2")) << "only one older file is kept";
    for (const auto& file : {dir.Path() / "access.log.1", path})
        EXPECT_LE(std::filesystem::file_size(file), kRotate) << file;
    EXPECT_EQ(newer.back(), "line " + std::to_string(kLines - 1) + " of the access log");
    // The newer file goes on where the older one stopped.
    const int lastOlder = std::stoi(older.back().substr(5));
    EXPECT_EQ(newer.front(), "line " + std::to_string(lastOlder + 1) + " of the access log");
    EXPECT_EQ(older.front(),
              "line " + std::to_string(lastOlder + 1 - static_cast<int>(older.size())) + " of the access log")
        << "the older file is not one run of lines";
}

TEST(AccessLog, GoesOnFromAnExistingFileSize) {
    TempDir dir;
    const auto path = dir.Path() / "access.log";
    { std::ofstream(path) << std::string(900, 'x') << '\n'; }
    {
        AccessLog log(path, 1000);
        log.Add(std::string(200, 'y'));
    }
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / "access.log.1"), 901u) << "the old file was not rotated first";
    EXPECT_EQ(ReadFile(path), std::string(200, 'y') + "\n");
}

TEST(AccessLog, MakesAFolderThatDoesNotExistYet) {
    TempDir dir;
    const auto path = dir.Path() / "data" / "logs" / "access.log";
    {
        AccessLog log(path, 1000);
        log.Add("first");
    }
    EXPECT_EQ(ReadFile(path), "first\n");
}

}  // namespace
