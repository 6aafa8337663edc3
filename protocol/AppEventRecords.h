#pragma once
#include "protocol/AppEventParams.h"
#include "protocol/DateTime.h"
#include "protocol/Envelope.h"
#include "protocol/WireFields.h"

#include <string>
#include <vector>

// One analytics event as the device recorded it. `seq` counts up on the device's queue, which
// `source` names, so an event sent twice (its answer lost) is stored once.
struct PacketAppEvent {
    int seq = 0;
    std::string name;
    double value = 1;
    protocol::DateTime at;
    AppEventParams params;
    WIRE_FIELDS(seq, name, value, at, params)
};

// A batch of events from the device's queue; `dropped` counts the events the full queue lost
// since the last batch the server took.
struct ReqPacketAppEvents : ReqPacketBase {
    std::string source;
    int dropped = 0;
    std::vector<PacketAppEvent> events;
    WIRE_FIELDS_OF(ReqPacketBase, source, dropped, events)
};

struct ResPacketAppEvents : ResPacketBase {};
