/*
 * Lists the winning cell patterns and lights them in turn on a five by five panel, in an endless
 * routine started once.
 */
#include "client/play/RuleInfo.h"

#include "engine/GameObject.h"

std::vector<std::vector<int>> RuleInfo::Patterns() {
    std::vector<std::vector<int>> patterns;
    // Cell index is row * 5 + column, so row 1 is 5 to 9.
    for (int r = 0; r < 5; ++r) patterns.push_back({r * 5, r * 5 + 1, r * 5 + 2, r * 5 + 3, r * 5 + 4});
    for (int c = 0; c < 5; ++c) patterns.push_back({c, c + 5, c + 10, c + 15, c + 20});
    patterns.push_back({4, 8, 12, 16, 20});
    patterns.push_back({0, 6, 12, 18, 24});
    patterns.push_back({0, 4, 20, 24});
    return patterns;
}

void RuleInfo::Start() { StartRoutine(Cycle()); }

engine::Routine RuleInfo::Cycle() {
    co_await engine::WaitSeconds{stepSeconds};
    // An empty list ends the routine, which also keeps the modulo below from dividing by zero.
    while (!ruleList.empty()) {
        for (auto& cell : onImageObjs)
            if (auto* object = cell.Get()) object->SetActive(false);
        for (int index : ruleList[static_cast<std::size_t>(currentShowingIndex)])
            if (auto* object = onImageObjs[static_cast<std::size_t>(index)].Get()) object->SetActive(true);
        // With the 13 built-in patterns, index 12 wraps to 0.
        currentShowingIndex = (currentShowingIndex + 1) % static_cast<int>(ruleList.size());
        co_await engine::WaitSeconds{stepSeconds};
    }
}
