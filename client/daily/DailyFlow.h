#pragma once
#include <functional>

// What the daily popups ask of the app around them.
struct DailyFlow {
    std::function<void()> toLobby;  // the day is over: back to a freshly loaded lobby
};
