#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/art/AssetPaths.h"

namespace platform {

// What art and sound the build produced, by name, so the sound lists and sprite holders can
// tell a missing clip or sprite (and log it) instead of guessing from a failed load.
class AssetManifest {
public:
    // The sound folders the game's clip lists read; voices are under BingoVoice/.
    static constexpr std::string_view kSfxFolder = "Sfx";
    static constexpr std::string_view kBgmFolder = "Bgm";
    static constexpr std::string_view kManVoiceFolder = "BingoVoice/Man";

    static AssetManifest Scan(const AssetPaths& paths);

    bool HasSprite(std::string_view name) const { return _sprites.find(name) != _sprites.end(); }
    const std::set<std::string, std::less<>>& Sprites() const { return _sprites; }

    // Clip name -> file, for one folder; empty when the folder is absent.
    const std::map<std::string, std::filesystem::path, std::less<>>& Clips(std::string_view folder) const;
    // Empty when the folder has no clip of that name.
    std::filesystem::path FindClip(std::string_view folder, std::string_view name) const;

private:
    std::set<std::string, std::less<>> _sprites;
    std::map<std::string, std::map<std::string, std::filesystem::path, std::less<>>, std::less<>> _clips;
};

}  // namespace platform
