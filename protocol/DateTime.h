#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// A wire date-time to the second, in UTC; none when the server sent null, "" or nothing.
using DateTime = std::optional<std::chrono::sys_seconds>;

// Reads ISO 8601 text: "2024-03-01T09:30:00", with a space for the T, an optional fraction
// (dropped) and an optional zone ("Z", "+09:00", "+0900", "-05"); no zone means UTC.
std::optional<std::chrono::sys_seconds> ParseDateTime(std::string_view text);

// The one form we write: "2024-03-01T09:30:00Z".
std::string FormatDateTime(std::chrono::sys_seconds at);

}  // namespace protocol
