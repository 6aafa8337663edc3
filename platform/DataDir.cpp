/*
 * Picks the data directory from the argument, XDG_DATA_HOME or HOME, in that order, and creates it
 * if needed.
 */
#include "platform/DataDir.h"

#include <cstdlib>

namespace platform {

base::ErrorOr<std::filesystem::path> DataDir::Resolve(const std::optional<std::filesystem::path>& given) {
    std::filesystem::path dir;
    // An empty path counts as not given.
    if (given && !given->empty()) {
        dir = *given;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        // The XDG rules ignore relative values.
        dir = std::filesystem::path(xdg) / "bingo";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::filesystem::path(home) / ".local" / "share" / "bingo";
    } else {
        return base::Error{"no data directory: set HOME or XDG_DATA_HOME, or pass --data-dir"};
    }
    std::error_code ec;
    // True only when the directory was created now, so the permissions of an existing one stay as
    // they are.
    if (std::filesystem::create_directories(dir, ec)) {
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    }
    // Decides success, whatever the calls above reported.
    if (!std::filesystem::is_directory(dir, ec)) return base::Error{"cannot create the data directory " + dir.string()};
    return dir;
}

}  // namespace platform
