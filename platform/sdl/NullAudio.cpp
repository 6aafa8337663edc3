/*
 * Hands out clip ids counting from 0 for files that exist, without loading them.
 */
#include "platform/sdl/NullAudio.h"

#include <filesystem>

namespace platform {

int NullAudio::LoadClip(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return -1;
    return _clips++;
}

}  // namespace platform
