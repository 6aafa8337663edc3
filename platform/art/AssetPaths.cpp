/*
 * Fills in the default locations: two folders that the environment can replace and three fixed
 * font files, none of which is checked for existence here.
 */
#include "platform/art/AssetPaths.h"

#include <cstdlib>

namespace platform {
namespace {

// A variable that is set but empty counts as unset, so the fallback is used.
std::filesystem::path FromEnvironment(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? value : fallback;
}

}  // namespace

AssetPaths AssetPaths::Default() {
    AssetPaths paths;
    paths.artDir = FromEnvironment("BINGO_ART_DIR", BINGO_DEFAULT_ART_DIR);
    paths.soundDir = FromEnvironment("BINGO_SOUND_DIR", BINGO_DEFAULT_SOUND_DIR);
    paths.titleFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    paths.textFont = "/usr/share/fonts/truetype/lato/Lato-Regular.ttf";
    paths.textBoldFont = "/usr/share/fonts/truetype/lato/Lato-Bold.ttf";
    return paths;
}

}  // namespace platform
