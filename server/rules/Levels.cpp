/*
 * Sorts the level steps once, then scans them all for the highest level reached, so the answer
 * holds even if experience does not rise with level.
 */
#include "server/rules/Levels.h"

#include <algorithm>

namespace server::rules {

LevelTable::LevelTable(std::vector<LevelStep> steps) : _steps(std::move(steps)) {
    std::sort(_steps.begin(), _steps.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
}

int LevelTable::LevelFor(std::int64_t totalExp) const {
    int level = 1;
    for (const auto& step : _steps)
        if (step.totalExp <= totalExp) level = std::max(level, step.level);
    return level;
}

}  // namespace server::rules
