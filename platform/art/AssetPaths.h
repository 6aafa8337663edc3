#pragma once
#include <filesystem>

namespace platform {

// Where the game finds its art, sounds and fonts. The defaults are fixed when the game is built
// (the source art and the build tree's generated sounds); BINGO_ART_DIR and BINGO_SOUND_DIR
// replace them at run time, and callers may change any field before use.
struct AssetPaths {
    std::filesystem::path artDir;
    std::filesystem::path soundDir;   // holds Sfx/, Bgm/ and BingoVoice/Man/
    std::filesystem::path titleFont;  // titles and numbers
    std::filesystem::path textFont;   // running text
    std::filesystem::path textBoldFont;

    static AssetPaths Default();
};

}  // namespace platform
