#pragma once
#include <string_view>

namespace protocol {

// One server command as both ends see it.
struct CommandInfo {
    std::string_view name;     // "UserLogin"
    std::string_view path;     // "/api/v1/user/login"
    std::string_view request;  // "ReqPacketUserLogin"
    std::string_view answer;   // "ResPacketUserLogin"
    bool needsToken;           // sent with "Authorization: Bearer <token>"
    std::string_view shell;    // "" or the member a bare-array answer is read under
};

// The same, with the record types, so a sender or a route can be written once for all.
template <class Req, class Res>
struct Command : CommandInfo {
    using Request = Req;
    using Answer = Res;
};

}  // namespace protocol
