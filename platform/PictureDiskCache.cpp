/*
 * Keeps one .png per id and uses each file's modification time as its time of last use, so there
 * is no index to keep in step. Read renews that time, and Write stores the picture and then has
 * Trim delete the oldest files until the rest fit _capBytes.
 */
#include "platform/PictureDiskCache.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/AtomicFile.h"
#include "protocol/AvatarPath.h"

namespace platform {

std::optional<std::filesystem::path> PictureDiskCache::PathOf(const std::string& id) const {
    if (!protocol::AvatarPath::ValidId(id)) return std::nullopt;
    return _dir / (id + ".png");
}

std::optional<std::string> PictureDiskCache::Read(const std::string& id) const {
    auto path = PathOf(id);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file counts as a miss, so the caller is not handed a picture without bytes.
    if (in.bad() || bytes.empty()) return std::nullopt;
    // A read counts as a use, so the cap removes the pictures nobody looked at lately.
    std::error_code ignored;
    std::filesystem::last_write_time(*path, std::filesystem::file_time_type::clock::now(), ignored);
    return bytes;
}

void PictureDiskCache::Write(const std::string& id, const std::string& bytes) {
    auto path = PathOf(id);
    // A picture larger than the whole cap is turned away here; otherwise Trim would delete
    // everything older and then the picture itself.
    if (!path || bytes.size() > _capBytes) return;
    std::error_code ec;
    std::filesystem::create_directories(_dir, ec);
    if (auto written = AtomicFile::Write(*path, bytes); !written) {
        spdlog::warn("picture cache: {}", written.ErrorText());
        return;
    }
    Trim();
}

std::size_t PictureDiskCache::SizeOnDisk() const {
    std::size_t total = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_dir, ec))
        if (entry.is_regular_file(ec)) total += static_cast<std::size_t>(entry.file_size(ec));
    return total;
}

void PictureDiskCache::Trim() {
    struct File {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<File> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_dir, ec)) {
        // Other files in the directory are neither counted nor deleted, though SizeOnDisk does
        // count them.
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".png") continue;
        files.push_back({entry.path(), entry.last_write_time(ec), entry.file_size(ec)});
        total += files.back().size;
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
    // With a cap of 100 and sizes 40, 50 and 30 from oldest to newest, the total of 120 falls to
    // 80 after one removal and the loop stops. A file that cannot be removed still counts, so the
    // next oldest goes too.
    for (const auto& file : files) {
        if (total <= _capBytes) break;
        if (std::filesystem::remove(file.path, ec)) total -= file.size;
    }
}

}  // namespace platform
