// Analytics events from the devices' queues. A batch is stored whole or refused whole: a batch
// with one event the server does not know would otherwise be half stored, and the device could
// not tell which half to send again.
#include <string>

#include "protocol/AppEventCatalog.h"
#include "protocol/AppEventRecords.h"
#include "server/Settings.h"
#include "server/api/Api.h"
#include "server/api/MatchProgress.h"
#include "server/db/Store.h"
#include "server/http/RateLimiter.h"

namespace server {
namespace {

constexpr std::size_t kMostEventsPerBatch = 100;
constexpr std::size_t kMostSourceLength = 64;
constexpr std::size_t kMostTextLength = 256;
constexpr std::size_t kColumns = 8;

Code CheckBatch(const ReqPacketAppEvents& req) {
    if (req.source.empty() || req.source.size() > kMostSourceLength || req.dropped < 0) return Code::BadRequest;
    if (req.events.size() > kMostEventsPerBatch) return Code::TooLarge;
    for (const auto& event : req.events) {
        if (event.seq < 0 || !event.at) return Code::BadRequest;
        const auto* known = protocol::events::Find(event.name);
        if (!known) return Code::UnknownEvent;
        for (const auto& [key, value] : event.params.values) {
            if (!protocol::events::Allows(*known, key)) return Code::UnknownEvent;
            if (const auto* text = std::get_if<std::string>(&value); text && text->size() > kMostTextLength)
                return Code::BadRequest;
        }
    }
    return Code::Ok;
}

// One statement for the whole batch; rows already stored (a batch sent again) are skipped.
std::string InsertStatement(std::size_t rows) {
    std::string sql = "INSERT INTO events (source, seq, uid, name, value, at, received_at, params) VALUES ";
    for (std::size_t i = 0; i < rows; ++i) sql += i ? ",(?,?,?,?,?,?,?,?)" : "(?,?,?,?,?,?,?,?)";
    return sql + " ON CONFLICT (source, seq) DO NOTHING";
}

Answer<ResPacketAppEvents> AppEvents(Context& ctx, const ReqPacketAppEvents& req) {
    // Made on the first batch, when the settings are known; one per server process.
    static RateLimiter batchesByPlayer(ctx.settings.eventBatchesPerMinute);
    if (!batchesByPlayer.Allow(std::to_string(ctx.uid), std::chrono::steady_clock::now()))
        return Refused(Code::RateLimited);
    if (Code why = CheckBatch(req); why != Code::Ok) return Refused(why);

    const std::int64_t now = UnixSeconds(ctx.now);
    Params params;
    params.reserve(req.events.size() * kColumns);
    for (const auto& event : req.events) {
        // A device clock ahead of ours would file the event under a day still to come.
        const std::int64_t at = std::min<std::int64_t>(event.at->time_since_epoch().count(), now);
        params.insert(params.end(), {req.source, event.seq, ctx.uid, event.name, event.value, at, now,
                                     protocol::ToJson(event.params).dump()});
    }
    const std::string insert = InsertStatement(req.events.size());
    ctx.store.Write([&](Tx& tx) {
        if (!req.events.empty()) tx.Exec(insert, params);
        if (req.dropped > 0)
            tx.Exec("INSERT INTO events_lost (uid, source, received_at, count) VALUES (?, ?, ?, ?)",
                    {ctx.uid, req.source, now, req.dropped});
        tx.Commit();
    });
    return ResPacketAppEvents{};
}

}  // namespace

void RegisterEventCommands(Api& api) { api.Add<protocol::commands::AppEvents>(AppEvents); }

}  // namespace server
