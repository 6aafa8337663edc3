#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "engine/Component.h"

// A text on its own object showing the time left until the daily features start afresh at
// midnight UTC, redrawn when the shown second changes.
class DailyCountdown final : public engine::Component {
public:
    std::string prefix;
    // The wall clock; tests set another.
    static inline std::function<std::chrono::system_clock::time_point()> now = [] {
        return std::chrono::system_clock::now();
    };

protected:
    void Update() override;

private:
    int _shown = -1;
};
