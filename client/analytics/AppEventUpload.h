#pragma once
#include "platform/QueuedAppEventLog.h"
#include "protocol/AppEventRecords.h"

// Sends the analytics queue's batches to the game's server through the game's transport,
// quietly: a server that is away or a player not yet signed in only delays them.
namespace AppEventUpload {

// At most this many events in one request, so a batch of the largest events stays well under
// the server's body limit.
inline constexpr std::size_t kBatchSize = 50;

ReqPacketAppEvents Record(const platform::AppEventBatch& batch);
platform::AppEventSender Sender();

}  // namespace AppEventUpload
