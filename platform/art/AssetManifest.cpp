/*
 * Lists the sprite and clip files once and keeps them by file name without extension. Lookups then
 * read only these maps, so a file added or removed after Scan is not noticed.
 */
#include "platform/art/AssetManifest.h"

#include <system_error>

namespace platform {
namespace {

// A folder that cannot be opened sets ec and gives an end iterator, so the loop runs zero times.
// Subfolders are not entered, and the extension must match in case.
template <typename Add>
void ForEachFile(const std::filesystem::path& dir, std::string_view extension, Add add) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == extension) add(entry.path());
}

}  // namespace

AssetManifest AssetManifest::Scan(const AssetPaths& paths) {
    AssetManifest manifest;
    ForEachFile(paths.artDir, ".svg", [&](const auto& file) { manifest._sprites.insert(file.stem().string()); });
    for (auto folder : {kSfxFolder, kBgmFolder, kManVoiceFolder}) {
        auto& clips = manifest._clips[std::string(folder)];
        ForEachFile(paths.soundDir / folder, ".wav",
                    [&](const auto& file) { clips.emplace(file.stem().string(), file); });
    }
    return manifest;
}

const std::map<std::string, std::filesystem::path, std::less<>>& AssetManifest::Clips(std::string_view folder) const {
    // A static empty map, so the returned reference stays valid for an unknown folder too.
    static const std::map<std::string, std::filesystem::path, std::less<>> none;
    auto it = _clips.find(folder);
    return it == _clips.end() ? none : it->second;
}

std::filesystem::path AssetManifest::FindClip(std::string_view folder, std::string_view name) const {
    const auto& clips = Clips(folder);
    auto it = clips.find(name);
    return it == clips.end() ? std::filesystem::path{} : it->second;
}

}  // namespace platform
