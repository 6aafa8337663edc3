#pragma once
#include "platform/ObscuredPrefStore.h"
#include "platform/PrefStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/ErrorOr.h"

// What the game keeps on the device: the four records in the obscured store, the rating flag
// in the plain one. A record that cannot be read back reads as missing.
class LocalStorage {
public:
    static base::ErrorOr<std::unique_ptr<LocalStorage>> Open(const std::filesystem::path& dataDir);

    std::optional<std::string> ReadRecord(std::string_view key) const;
    void WriteRecord(std::string_view key, std::string_view json);

    // The rating prompt is offered while this is not 1 (0 when never written).
    int IsRated() const;
    void SetRated(int value);

private:
    LocalStorage(platform::ObscuredPrefStore obscured, platform::PrefStore plain);

    platform::ObscuredPrefStore _obscured;
    platform::PrefStore _plain;
};
