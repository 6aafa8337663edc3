#pragma once
// Table versions only ever rise: the client downloads a table when its cached version is lower
// than the served one, so each version is recorded with the content digest it was given for.
#include <string>
#include <string_view>
#include <vector>

#include "server/seed/SpecTables.h"

namespace server::seed {

struct VersionRow {
    int seq = 0;
    std::string tableName;
    int tableVersion = 0;
    std::string contentHash;
    std::string mDate;  // "YYYY-MM-DD hh:mm:ss" UTC
};

// The records brought up to the current tables: a table whose digest differs from its record gets
// the next version and `now` as its date; a table without a record starts at version 1. Rows come
// out in the tables' order, numbered from 1; records of tables no longer served are dropped.
std::vector<VersionRow> AdvanceVersions(const std::vector<VersionRow>& recorded, const SpecTables& tables,
                                        std::string_view now);

}  // namespace server::seed
