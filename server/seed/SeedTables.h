#pragma once
// The spec commands' view of the seed: the tables, the options and the recorded versions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server {
class Store;
}

namespace server::seed {

// Array of {seq, table_name, table_version, m_date}: as recorded by SyncVersions, or every
// table at version 1 before it has run.
const nlohmann::json& Versions();
// The rows of one of the ten tables; nullptr for any other name.
const nlohmann::json* Table(std::string_view name);
std::optional<std::string> Option(std::string_view key);

// Records the versions for the tables built into this server: a table whose content changed
// since it was last recorded gets the next version. Run once at start-up, after the migrations.
void SyncVersions(Store& store, std::int64_t nowUnix);

}  // namespace server::seed
