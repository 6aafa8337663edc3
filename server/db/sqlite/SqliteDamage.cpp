/*
 * Decides whether a SQLite file is corrupt, and renames a corrupt one out of the way together with
 * its journals. `Find` opens the file, runs a quick integrity check and closes it again, giving a
 * reason only for real damage. `MoveAside` does no check of its own, so the caller decides from
 * that answer.
 */
#include "server/db/sqlite/SqliteDamage.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace server {
namespace {

bool IsDamage(int rc) {
    // Extended result codes keep the primary code in the low byte: 267, a corrupt virtual table,
    // gives 267 & 0xff = 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

std::optional<std::string> SqliteDamage::Find(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    sqlite3* db = nullptr;
    // No create flag, so checking never makes a new database. Opening hardly reads the file; a bad
    // header usually shows only when the check below is prepared or stepped.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::optional<std::string> damage;
    if (rc == SQLITE_OK) {
        // Gives another connection two seconds to let go of its lock; after that the busy code is
        // not counted as damage.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* check = nullptr;
        // The argument stops the check at the first problem, which is enough for a verdict. A
        // sound file answers with the single row `ok`.
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            if (rc == SQLITE_ROW) {
                const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
                if (!verdict || std::strcmp(verdict, "ok") != 0)
                    damage = std::string("integrity check: ") + (verdict ? verdict : "no answer");
                rc = SQLITE_OK;
            }
        }
        // The message belongs to the connection's latest call, so it is copied before the
        // statement is finalized.
        if (!damage && IsDamage(rc)) damage = sqlite3_errmsg(db);
        sqlite3_finalize(check);
    } else if (IsDamage(rc)) {
        damage = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    // Needed after a failed open too, since SQLite usually hands out a handle even then; closing a
    // null one does nothing.
    sqlite3_close(db);
    return damage;
}

std::string SqliteDamage::MoveAside(const std::string& path, std::time_t now) {
    char stamp[32];
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    // For `game.db` at time 0 this gives `game.db.damaged-19700101T000000Z`.
    const std::string target = path + ".damaged-" + stamp;
    // The database goes first: if this fails, its journals are still beside it and nothing has
    // changed.
    if (std::rename(path.c_str(), target.c_str()) != 0)
        throw std::runtime_error("cannot move the damaged database " + path + " aside: " + std::strerror(errno));
    // A journal left behind would be played into the fresh file.
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
        // The suffix goes after the whole new name, as in `game.db.damaged-19700101T000000Z-wal`,
        // where SQLite looks for it when the moved database is opened. Absent journals are
        // skipped.
        const std::string from = path + journal;
        std::error_code ec;
        if (std::filesystem::exists(from, ec) && std::rename(from.c_str(), (target + journal).c_str()) != 0)
            throw std::runtime_error("cannot move " + from + " aside: " + std::strerror(errno));
    }
    return target;
}

}  // namespace server
