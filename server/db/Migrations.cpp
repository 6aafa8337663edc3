/*
 * Brings the schema up to date by running the migrations that schema_migrations does not list yet,
 * in number order. Migrate first rejects duplicate numbers, then creates the record table, then
 * gives each migration its own transaction. A failure therefore keeps the earlier migrations, and
 * the next start resumes after them.
 */
#include "server/db/Migrations.h"

#include <algorithm>
#include <chrono>

namespace server {

int Migrate(Store& store, const std::vector<Migration>& migrations) {
    auto sorted = migrations;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.version < b.version; });
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i].version == sorted[i - 1].version)
            throw StoreError("two migrations numbered " + std::to_string(sorted[i].version));
    store.Write([&](Tx& tx) {
        store.LockForMigration(tx);
        tx.Exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
            "applied_at BIGINT NOT NULL)");
        tx.Commit();
    });
    int applied = 0;
    for (const auto& migration : sorted) {
        store.Write([&](Tx& tx) {
            store.LockForMigration(tx);
            // Asked under the lock, since another server may have applied it meanwhile. Each
            // number is looked up by itself, so a lower one added later still runs.
            if (tx.QueryOne("SELECT 1 FROM schema_migrations WHERE version = ?", {migration.version})) return;
            try {
                tx.Exec(migration.sql);
            } catch (const StoreError& e) {
                // TxConflict is not a StoreError, so it passes through unchanged and the work can
                // still be run again.
                throw StoreError("migration " + std::string(migration.name) + ": " + e.what());
            }
            auto now =
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count();
            tx.Exec("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)",
                    {migration.version, migration.name, static_cast<std::int64_t>(now)});
            tx.Commit();
            // Counted after Commit, so an attempt that fails to commit adds nothing.
            ++applied;
        });
    }
    return applied;
}

}  // namespace server
