/*
 * Carries one friend entry as four strings; any of them missing from the JSON stays empty.
 */
#pragma once
#include "protocol/WireFields.h"

#include <string>

struct PacketFriendListItem {
    std::string uid;
    std::string fb_uid;
    std::string nickname;
    std::string last_access_datetime;  // shown as sent, never parsed
    WIRE_FIELDS(uid, fb_uid, nickname, last_access_datetime)
};
