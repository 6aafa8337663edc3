#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/ErrorOr.h"

namespace platform {

// Whole-file reads and crash-safe writes: a reader sees the old bytes or the new, never a mix.
class AtomicFile {
public:
    // Temp file beside the target, fsync, rename over it, fsync the directory.
    static base::Status Write(const std::filesystem::path& path, std::string_view bytes);
    // Like Write, but keeps a file that is already there (another process may have won the race).
    static base::Status CreateOnce(const std::filesystem::path& path, std::string_view bytes);
    // Nothing when the file is absent, unreadable, not a regular file or larger than maxBytes.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes);

    static std::filesystem::path TempPathFor(const std::filesystem::path& path);
};

}  // namespace platform
