/*
 * Parses the seed texts into named JSON arrays and answers lookups of rows, digests and options
 * from them. Default builds the shared instance from SeedTexts on its first call. Option scans the
 * rows of the "option" table and OptionInt reads a number out of what Option finds, so both follow
 * whatever texts the instance was built from.
 */
#include "server/seed/SpecTables.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "server/seed/SeedTexts.h"

namespace server::seed {

namespace {

// FNV-1a: enough to notice a change; nothing here needs to resist forgery.
std::string Digest(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

}  // namespace

const SpecTables& SpecTables::Default() {
    static const SpecTables tables = FromTexts(SeedTexts());
    return tables;
}

SpecTables SpecTables::FromTexts(const std::vector<std::pair<std::string_view, std::string_view>>& texts) {
    SpecTables tables;
    for (const auto& [name, text] : texts) {
        auto rows = nlohmann::json::parse(text, nullptr, false);
        // With exceptions off, malformed JSON parses to a discarded value, which is no array
        // either, so one check catches both.
        if (!rows.is_array()) throw std::runtime_error("spec table " + std::string(name) + " is not a JSON array");
        // Keeps the order given, which the map loses by sorting on the name.
        tables._names.emplace_back(name);
        tables._tables[std::string(name)] = std::move(rows);
    }
    return tables;
}

const nlohmann::json& SpecTables::Rows(std::string_view table) const {
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = _tables.find(table);
    return it == _tables.end() ? empty : it->second;
}

bool SpecTables::Has(std::string_view table) const { return _tables.find(table) != _tables.end(); }

// Hashes the parsed rows, so new whitespace in a seed text changes nothing while a new row order
// does.
std::string SpecTables::ContentHash(std::string_view table) const { return Digest(Rows(table).dump()); }

std::optional<std::string> SpecTables::Option(std::string_view key) const {
    for (const auto& row : Rows("option"))
        if (row.value("option_id", "") == key) return row.value("option_value", "");
    return std::nullopt;
}

std::int64_t SpecTables::OptionInt(std::string_view key, std::int64_t fallback) const {
    auto text = Option(key);
    if (!text) return fallback;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be a number: "12x" stops before its end and gives the fallback, as does
    // a value beyond 64 bits.
    return ec == std::errc{} && end == text->data() + text->size() ? value : fallback;
}

}  // namespace server::seed
