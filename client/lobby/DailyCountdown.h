#pragma once
#include <string>

#include "engine/Component.h"

// A text on its own object showing the time left until the daily features start afresh at
// midnight UTC, redrawn when the shown second changes.
class DailyCountdown final : public engine::Component {
public:
    std::string prefix;

protected:
    void Update() override;

private:
    int _shown = -1;
};
