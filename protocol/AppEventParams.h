#pragma once
#include <map>
#include <string>
#include <variant>

// An analytics event's parameters: whole numbers, decimals or text by key. On the wire a JSON
// object; a whole number and a decimal stay apart (1 and 1.0).
using AppEventValue = std::variant<int, double, std::string>;
struct AppEventParams {
    std::map<std::string, AppEventValue> values;
    bool operator==(const AppEventParams&) const = default;
};
