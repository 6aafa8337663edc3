#pragma once
#include <filesystem>
#include <string>

#include "base/ErrorOr.h"
#include "platform/art/SvgAtlas.h"

namespace platform {

// The on-disk form of a built atlas: one file per key, written whole or not at all.
class AtlasCache {
public:
    explicit AtlasCache(std::filesystem::path dir) : _dir(std::move(dir)) {}

    std::filesystem::path FileFor(const std::string& key) const;
    // The entries kept: one per window size of the last few runs or resizes.
    static constexpr std::size_t keptEntries = 3;

    // False when there is no entry for the key or it is damaged; `atlas` is then unchanged.
    // A hit counts as a use, so the sizes played most recently are the ones kept.
    bool Load(const std::string& key, SvgAtlas& atlas) const;
    base::Status Store(const SvgAtlas& atlas) const;
    // Deletes all but the `keptEntries` most recently used entries, `current` always among the
    // kept, so resizing the window does not fill the disk.
    void Prune(const std::string& current) const;

    std::filesystem::path _dir;
};

}  // namespace platform
