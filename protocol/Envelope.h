#pragma once
#include "protocol/WireFields.h"

#include <string>

// The members every request carries. A request record derives from it; a record that needs
// another player's uid in `uid` (the profile request) sets this member, since only one `uid`
// may travel.
struct ReqPacketBase {
    std::string uid;
    std::string platform = "android";
    std::string device_id;
    std::string user_version;
    WIRE_FIELDS(uid, platform, device_id, user_version)
};

// The member every answer carries: 0 success, anything else a refusal.
struct ResPacketBase {
    int code = 0;
    WIRE_FIELDS(code)
};
