/*
 * Carries batches from the analytics queue to the game's server and reports back what became of
 * them. Record copies a batch into a request packet, and the function that Sender returns posts it
 * in the background. The server's answer code, or a failure to post, is turned into a BatchOutcome
 * for the queue's `done` callback.
 */
#include "client/analytics/AppEventUpload.h"

#include <chrono>

#include "client/net/NetworkManager.h"
#include "client/net/WebCommand.h"
#include "protocol/Commands.h"

namespace AppEventUpload {

// Copies from the queued events and leaves the batch as it was, so the queue can still offer the
// same events again.
ReqPacketAppEvents Record(const platform::AppEventBatch& batch) {
    ReqPacketAppEvents req = NetworkManager::Instance().NewRequest<ReqPacketAppEvents>();
    req.source = batch.source;
    req.dropped = batch.dropped;
    req.events.reserve(batch.events.size());
    for (const auto& queued : batch.events) {
        PacketAppEvent event;
        event.seq = static_cast<int>(queued->seq);
        event.name = queued->event.name;
        event.value = queued->event.valueToSum;
        // `at` counts whole seconds since the Unix epoch: 60 becomes 00:01 on 1 January 1970, UTC.
        event.at = std::chrono::sys_seconds{std::chrono::seconds{queued->at}};
        for (const auto& [key, value] : queued->event.params)
            std::visit([&, &key = key](const auto& v) { event.params.values[key] = AppEventValue(v); }, value);
        req.events.push_back(std::move(event));
    }
    return req;
}

platform::AppEventSender Sender() {
    // `done` is captured by value below because the answer may arrive after this call has
    // returned.
    return [](const platform::AppEventBatch& batch, std::function<void(platform::BatchOutcome)> done) {
        using platform::BatchOutcome;
        auto& net = NetworkManager::Instance();
        const auto& command = protocol::commands::AppEvents;
        auto cmd = WebCommand<ResPacketAppEvents>::MakeForm(
            net.URL(), std::string(command.path), Record(batch),
            [done](const ResPacketAppEvents& answer) {
                // A refused batch is refused for good (unknown event, too large); a busy
                // server, a lapsed token or a server fault may pass.
                const bool later = answer.code == 2 || answer.code == 4 || answer.code == 9;
                // Code 0 is delivered, and 4, for example, counts as unreachable so the batch can
                // be tried later; a code such as 5 is refused.
                done(answer.code == 0 ? BatchOutcome::Delivered
                     : later          ? BatchOutcome::Unreachable
                                      : BatchOutcome::Refused);
            },
            "");
        // If the post is not accepted, `done` runs before this function returns, so the queue must
        // be ready for an immediate outcome.
        if (!net.PostInBackground(cmd, [done](const std::string&) { done(BatchOutcome::Unreachable); }))
            done(BatchOutcome::Unreachable);
    };
}

}  // namespace AppEventUpload
