#pragma once
#include <map>
#include <string>
#include <variant>

namespace platform {

// A parameter value of an analytics event: a whole number, a decimal or a text.
using AppEventValue = std::variant<int, float, std::string>;
using AppEventParams = std::map<std::string, AppEventValue>;

// One named event, a value to sum and its parameters.
struct AppEvent {
    std::string name;
    float valueToSum = 1;
    AppEventParams params;
};

// Where the game's analytics events go. Logging never fails for the caller and never waits:
// delivery is the log's own business.
class AppEventLog {
public:
    virtual ~AppEventLog() = default;
    virtual void LogAppEvent(AppEvent event) = 0;
};

}  // namespace platform
