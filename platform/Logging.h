#pragma once
#include <filesystem>
#include <memory>

#include <spdlog/logger.h>

namespace platform {

// One logger for the whole program: stderr and bingo.log in the data directory (rotated),
// installed as spdlog's default so every part logs through spdlog::info and friends. Every
// line is flushed as it is written, so the file can be read while the game runs.
class Logging {
public:
    static void Setup(const std::filesystem::path& dataDir, bool debug);
    static void SetDebug(bool debug);
    // bingo.log alone, for what other programs and libraries said, which the terminal need
    // not show; the default logger when the file could not be opened.
    static std::shared_ptr<spdlog::logger> FileOnly();
};

}  // namespace platform
