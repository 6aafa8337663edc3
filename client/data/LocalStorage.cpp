/*
 * Keeps the game's records and the rating flag in two stores under one data folder. Open makes the
 * folders before it opens the stores, and returns an error instead of an object if either step
 * fails. Later write failures are only logged, so callers carry on without being told.
 */
#include "client/data/LocalStorage.h"

#include "client/data/LocalKeys.h"

#include <spdlog/spdlog.h>

#include <charconv>

base::ErrorOr<std::unique_ptr<LocalStorage>> LocalStorage::Open(const std::filesystem::path& dataDir) {
    std::error_code ec;
    // Folders that already exist are no error, so this also passes on later starts.
    std::filesystem::create_directories(dataDir / "secure", ec);
    if (!ec) std::filesystem::create_directories(dataDir / "prefs", ec);
    if (ec) return base::Error{"cannot create the preference folders: " + ec.message()};
    auto obscured = platform::ObscuredPrefStore::Open(dataDir / "secure");
    if (!obscured) return base::Error{"cannot open the obscured store: " + obscured.ErrorText()};
    return std::unique_ptr<LocalStorage>(new LocalStorage(obscured.Release(), platform::PrefStore(dataDir / "prefs")));
}

LocalStorage::LocalStorage(platform::ObscuredPrefStore obscured, platform::PrefStore plain)
    : _obscured(std::move(obscured)), _plain(std::move(plain)) {}

std::optional<std::string> LocalStorage::ReadRecord(std::string_view key) const { return _obscured.Read(key); }

void LocalStorage::WriteRecord(std::string_view key, std::string_view json) {
    auto written = _obscured.Write(key, json);
    if (!written) spdlog::warn("could not store {}: {}", key, written.ErrorText());
}

int LocalStorage::IsRated() const {
    auto text = _plain.Read(LocalKeys::IsRated);
    int value = 0;
    if (!text) return 0;
    // The whole text has to be a number: "1" reads as 1, while "1x" stops early and counts as 0.
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size()) return 0;
    return value;
}

void LocalStorage::SetRated(int value) {
    auto written = _plain.Write(LocalKeys::IsRated, std::to_string(value));
    if (!written) spdlog::warn("could not store {}: {}", LocalKeys::IsRated, written.ErrorText());
}
