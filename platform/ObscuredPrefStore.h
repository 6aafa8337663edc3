#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/ErrorOr.h"

namespace platform {

// Preferences kept unreadable at rest: the file name is a keyed hash of the key, the value is
// sealed with XChaCha20-Poly1305 bound to its key, under a random device key created once in
// the directory. A file that fails authentication reads as missing.
class ObscuredPrefStore {
public:
    static base::ErrorOr<ObscuredPrefStore> Open(const std::filesystem::path& dir);
    ObscuredPrefStore(ObscuredPrefStore&&) = default;
    ~ObscuredPrefStore();

    std::optional<std::string> Read(std::string_view key) const;
    base::Status Write(std::string_view key, std::string_view value);

    std::filesystem::path PathFor(std::string_view key) const;
    static std::filesystem::path KeyFilePath(const std::filesystem::path& dir);

    static constexpr std::size_t maxValueBytes = 32 * 1024 * 1024;

private:
    using Key = std::array<unsigned char, 32>;
    ObscuredPrefStore(std::filesystem::path dir, const Key& deviceKey);

    std::filesystem::path _dir;
    Key _nameKey{};
    Key _valueKey{};
};

}  // namespace platform
