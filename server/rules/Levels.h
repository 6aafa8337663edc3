#pragma once
// The level curve: a level is reached at an accumulated experience.
#include <cstdint>
#include <vector>

namespace server::rules {

struct LevelStep {
    int level = 0;
    std::int64_t totalExp = 0;
};

class LevelTable {
public:
    explicit LevelTable(std::vector<LevelStep> steps);

    // The highest level whose experience has been reached; 1 below the first step.
    int LevelFor(std::int64_t totalExp) const;

private:
    std::vector<LevelStep> _steps;  // ascending by level
};

}  // namespace server::rules
