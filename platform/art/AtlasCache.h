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
    // False when there is no entry for the key or it is damaged; `atlas` is then unchanged.
    bool Load(const std::string& key, SvgAtlas& atlas) const;
    // Keeps the newest few entries so resizing the window does not fill the disk.
    base::Status Store(const SvgAtlas& atlas) const;

private:
    void Prune() const;

    std::filesystem::path _dir;
};

}  // namespace platform
