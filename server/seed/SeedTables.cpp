/*
 * Serves the spec tables, their options and their version list, and keeps that list in step with
 * the database. SyncVersions calls Record, which reads the stored versions, has AdvanceVersions
 * compare them with the built-in tables and writes the result back in one transaction. The new
 * rows then replace the JSON in Current, which Versions hands out by reference, so the sync must
 * be over before anyone reads through it.
 */
#include "server/seed/SeedTables.h"

#include <ctime>

#include "server/db/Store.h"
#include "server/seed/SpecVersions.h"

namespace server::seed {

namespace {

nlohmann::json ToJson(const std::vector<VersionRow>& rows) {
    auto out = nlohmann::json::array();
    for (const auto& row : rows)
        out.push_back({{"seq", row.seq},
                       {"table_name", row.tableName},
                       {"table_version", row.tableVersion},
                       {"m_date", row.mDate}});
    return out;
}

// Written once by SyncVersions before the server takes requests; read-only afterwards.
nlohmann::json& Current() {
    static nlohmann::json versions = ToJson(AdvanceVersions({}, SpecTables::Default(), "1970-01-01 00:00:00"));
    return versions;
}

std::string UtcText(std::int64_t unix) {
    std::time_t t = static_cast<std::time_t>(unix);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

std::vector<VersionRow> Record(Store& store, std::int64_t nowUnix) {
    return store.Write([&](Tx& tx) {
        std::vector<VersionRow> recorded;
        // The 0 only fills seq, which AdvanceVersions numbers afresh.
        for (const auto& row : tx.Query("SELECT table_name, table_version, content_hash, m_date FROM spec_versions"))
            recorded.push_back({0, row.Text(0), static_cast<int>(row.Int(1)), row.Text(2), row.Text(3)});
        auto rows = AdvanceVersions(recorded, SpecTables::Default(), UtcText(nowUnix));
        // Nothing is deleted here, so a table that is no longer served keeps its record and
        // continues from that version if it returns.
        for (const auto& row : rows)
            tx.Exec(
                "INSERT INTO spec_versions (table_name, table_version, content_hash, m_date) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (table_name) DO UPDATE SET table_version = excluded.table_version, "
                "content_hash = excluded.content_hash, m_date = excluded.m_date",
                {row.tableName, row.tableVersion, row.contentHash, row.mDate});
        tx.Commit();
        return rows;
    });
}

}  // namespace

const nlohmann::json& Versions() { return Current(); }

const nlohmann::json* Table(std::string_view name) {
    const auto& tables = SpecTables::Default();
    // Rows gives an empty array for an unknown name, so Has must decide on nullptr.
    return tables.Has(name) ? &tables.Rows(name) : nullptr;
}

std::optional<std::string> Option(std::string_view key) { return SpecTables::Default().Option(key); }

void SyncVersions(Store& store, std::int64_t nowUnix) {
    for (int attempt = 1;; ++attempt) {
        try {
            // Each try reads the records again, so versions another process has committed match by
            // digest and are not raised twice.
            Current() = ToJson(Record(store, nowUnix));
            return;
        } catch (const TxConflict&) {
            // Another server process is recording the same versions; its result is ours too.
            if (attempt >= 8) throw;
        }
    }
}

}  // namespace server::seed
