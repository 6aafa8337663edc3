#pragma once
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/base/Handle.h"

// The small panel that shows the winning patterns one after another, a second each.
class RuleInfo final : public engine::Component {
public:
    static constexpr float stepSeconds = 1;

    std::vector<std::vector<int>> ruleList = Patterns();  // cell indices, row-major
    int currentShowingIndex = 0;
    std::array<engine::Handle<engine::GameObject>, 25> onImageObjs;

    // The rows, the columns, the two diagonals and the corners.
    static std::vector<std::vector<int>> Patterns();

protected:
    void Start() override;

private:
    engine::Routine Cycle();
};
