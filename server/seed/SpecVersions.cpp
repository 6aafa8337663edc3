/*
 * Gives each served table its version by comparing the digest of its rows with the recorded one,
 * keeping the old version and date together on a match.
 */
#include "server/seed/SpecVersions.h"

namespace server::seed {

std::vector<VersionRow> AdvanceVersions(const std::vector<VersionRow>& recorded, const SpecTables& tables,
                                        std::string_view now) {
    std::vector<VersionRow> rows;
    for (const auto& name : tables.Names()) {
        VersionRow row;
        row.seq = static_cast<int>(rows.size()) + 1;
        row.tableName = name;
        row.contentHash = tables.ContentHash(name);
        const VersionRow* before = nullptr;
        for (const auto& r : recorded)
            if (r.tableName == name) before = &r;
        if (before && before->contentHash == row.contentHash) {
            row.tableVersion = before->tableVersion;
            row.mDate = before->mDate;
        } else {
            // Version 4 with another digest becomes 5, even if the rows went back to an earlier
            // state, since only the last digest is known.
            row.tableVersion = before ? before->tableVersion + 1 : 1;
            row.mDate = std::string(now);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace server::seed
