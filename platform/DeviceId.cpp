/*
 * Loads the device id from its file, or makes and saves a new one when the file is missing or does
 * not hold a valid id.
 */
#include "platform/DeviceId.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "platform/AtomicFile.h"
#include "platform/Sodium.h"

namespace platform {
namespace {

constexpr std::size_t kHexLength = 32;

// Accepts exactly 32 lowercase hex digits, so even a trailing line break makes the id invalid.
bool Valid(const std::optional<std::string>& id) {
    return id && id->size() == kHexLength &&
           std::all_of(id->begin(), id->end(), [](unsigned char c) { return std::isxdigit(c) && !std::isupper(c); });
}

}  // namespace

base::ErrorOr<std::string> DeviceId::LoadOrCreate(const std::filesystem::path& dataDir) {
    auto path = dataDir / "device_id";
    auto id = AtomicFile::Read(path, 256);
    if (Valid(id)) return *id;
    // Too long to read is as damaged as wrong bytes: replaced, not kept.
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and is replaced.
    const bool present = std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;

    EnsureSodium();
    unsigned char raw[kHexLength / 2];
    randombytes_buf(raw, sizeof raw);
    // 16 random bytes give 32 digits; the extra place is for the terminator sodium_bin2hex writes,
    // cut off below.
    std::string fresh(kHexLength + 1, '\0');
    sodium_bin2hex(fresh.data(), fresh.size(), raw, sizeof raw);
    fresh.resize(kHexLength);
    base::Status saved = present ? AtomicFile::Write(path, fresh) : AtomicFile::CreateOnce(path, fresh);
    if (present) spdlog::warn("device id file {} is damaged; made a new id", path.string());
    if (!saved) return base::Error{saved.ErrorText()};
    // CreateOnce may have kept a file that another process made first; reading back makes both use
    // that id.
    id = AtomicFile::Read(path, 256);
    if (!Valid(id)) return base::Error{"cannot read back the device id file " + path.string()};
    return *id;
}

}  // namespace platform
