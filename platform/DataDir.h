#pragma once
#include <filesystem>
#include <optional>

#include "base/ErrorOr.h"

namespace platform {

// Where every file the game writes lives: the given directory (--data-dir), else
// $XDG_DATA_HOME/bingo, else ~/.local/share/bingo. Created (owner only) when absent.
class DataDir {
public:
    static base::ErrorOr<std::filesystem::path> Resolve(const std::optional<std::filesystem::path>& given);
};

}  // namespace platform
