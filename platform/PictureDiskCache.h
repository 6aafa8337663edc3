#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Downloaded pictures kept as files, one per id, within a size cap: storing past the cap
// removes the files used longest ago. Ids that are not safe file names are never stored.
class PictureDiskCache {
public:
    PictureDiskCache(std::filesystem::path dir, std::size_t capBytes) : _dir(std::move(dir)), _capBytes(capBytes) {}

    std::optional<std::string> Read(const std::string& id) const;
    void Write(const std::string& id, const std::string& bytes);
    std::size_t SizeOnDisk() const;

private:
    std::optional<std::filesystem::path> PathOf(const std::string& id) const;
    void Trim();

    std::filesystem::path _dir;
    std::size_t _capBytes;
};

}  // namespace platform
