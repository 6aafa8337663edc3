#pragma once
#include <ctime>
#include <optional>
#include <string>

namespace server {

// For a game's own local database, where a file SQLite cannot read must not end every start:
// telling a damaged file from one that is merely busy or unreadable for other reasons, and
// keeping the damaged one beside a fresh start.
class SqliteDamage {
public:
    // Why the database at `path` is damaged; nothing when it is absent, sound, or cannot be
    // checked for another reason (locked, no permission), which opening it will report.
    static std::optional<std::string> Find(const std::string& path);
    // Renames the file (and its journal files) to PATH.damaged-<UTC time>; gives the new path.
    // Throws std::runtime_error when it cannot.
    static std::string MoveAside(const std::string& path, std::time_t now);
};

}  // namespace server
