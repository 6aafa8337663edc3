#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/ErrorOr.h"

namespace platform {

// Plain key/value preferences: one file per key in a directory. Each file repeats its key and
// carries a checksum, so a damaged, truncated or misplaced file reads as missing.
class PrefStore {
public:
    explicit PrefStore(std::filesystem::path dir);

    std::optional<std::string> Read(std::string_view key) const;
    base::Status Write(std::string_view key, std::string_view value);

    // Key bytes outside [A-Za-z0-9_-] are escaped as %XX, so no key can name a path.
    std::filesystem::path PathFor(std::string_view key) const;

    static constexpr std::size_t maxKeyBytes = 64;
    static constexpr std::size_t maxValueBytes = 32 * 1024 * 1024;

private:
    std::filesystem::path _dir;
};

}  // namespace platform
