#pragma once
// The ten spec tables the server publishes, and the named options among them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace server::seed {

class SpecTables {
public:
    // The tables built into the server, parsed once.
    static const SpecTables& Default();
    // Tables from (name, JSON text) pairs; throws std::runtime_error when a text is not a JSON array.
    static SpecTables FromTexts(const std::vector<std::pair<std::string_view, std::string_view>>& texts);

    const std::vector<std::string>& Names() const { return _names; }
    // A table's rows as a bare array; an empty array for a name that is not served.
    const nlohmann::json& Rows(std::string_view table) const;
    bool Has(std::string_view table) const;
    // A digest of the rows: it changes when any row does, and decides when a version rises.
    std::string ContentHash(std::string_view table) const;

    std::optional<std::string> Option(std::string_view key) const;
    std::int64_t OptionInt(std::string_view key, std::int64_t fallback) const;

private:
    std::vector<std::string> _names;
    std::map<std::string, nlohmann::json, std::less<>> _tables;
};

}  // namespace server::seed
