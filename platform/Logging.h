#pragma once
#include <filesystem>

namespace platform {

// One logger for the whole program: stderr and bingo.log in the data directory (rotated),
// installed as spdlog's default so every part logs through spdlog::info and friends.
class Logging {
public:
    static void Setup(const std::filesystem::path& dataDir, bool debug);
    static void SetDebug(bool debug);
};

}  // namespace platform
