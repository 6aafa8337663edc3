#pragma once
// The address under the server's base at which it answers the picture drawn for a social id.
#include <algorithm>
#include <string>
#include <string_view>

namespace protocol::AvatarPath {

inline constexpr std::string_view prefix = "/avatar/";
inline constexpr std::string_view suffix = ".png";
inline constexpr std::size_t maxIdBytes = 64;

// Letters, digits, '-' and '_' only: such an id is safe in an address and as a file name.
inline bool ValidId(std::string_view id) {
    return !id.empty() && id.size() <= maxIdBytes && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

inline std::string For(std::string_view id) { return std::string(prefix) + std::string(id) + std::string(suffix); }

}  // namespace protocol::AvatarPath
