#pragma once
// Numbered schema migrations, embedded in the binary at build time from migrations/NNNN_name.sql
// and applied at start, each once, in number order, inside its own transaction.
#include <string_view>
#include <vector>

#include "server/db/Store.h"

namespace server {

struct Migration {
    int version = 0;
    std::string_view name;
    std::string_view sql;
};

const std::vector<Migration>& EmbeddedMigrations();  // generated: Migrations.generated.cpp

// Applies those not yet recorded in schema_migrations; returns how many ran.
int Migrate(Store& store, const std::vector<Migration>& migrations);

}  // namespace server
