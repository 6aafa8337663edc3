// The administrator's account reset: the signed-in player starts over as a new player at
// the next sign-in. Refused until the operator configures a password.
#include <sodium.h>

#include <chrono>

#include "protocol/AccountRecords.h"
#include "server/Settings.h"
#include "server/api/Api.h"
#include "server/db/Ledger.h"

namespace server {
namespace {

// Compares digests, so neither the length nor the content of the password leaks through timing.
bool SamePassword(const std::string& given, const std::string& expected) {
    unsigned char a[32], b[32];
    crypto_generichash(a, sizeof a, reinterpret_cast<const unsigned char*>(given.data()), given.size(), nullptr, 0);
    crypto_generichash(b, sizeof b, reinterpret_cast<const unsigned char*>(expected.data()), expected.size(), nullptr,
                       0);
    return sodium_memcmp(a, b, sizeof a) == 0;
}

Answer<ResPacketResetUser> ResetUser(Context& ctx, const ReqPacketResetUser& req) {
    if (ctx.settings.adminPassword.empty()) return Refused(Code::NotConfigured);
    if (!SamePassword(req.password, ctx.settings.adminPassword)) return Refused(Code::WrongPassword);

    return ctx.store.Write([&](Tx& tx) -> Answer<ResPacketResetUser> {
        auto player = tx.QueryOne("SELECT coin, ball FROM players WHERE uid = ?", {ctx.uid});
        if (!player) return Refused(Code::UnknownPlayer);
        // The ledger keeps the player's rows; zeroing through it first keeps it adding up.
        std::vector<LedgerChange> zero{{Asset::Coin, -player->Int(0)}, {Asset::Ball, -player->Int(1)}};
        for (const auto& item : tx.Query("SELECT item_idx, count FROM player_items WHERE uid = ?", {ctx.uid}))
            zero.push_back({Asset::Item, -item.Int(1), static_cast<int>(item.Int(0))});
        if (!Ledger::Apply(tx, ctx.uid, zero, "admin_reset")) return Refused(Code::ServerError);
        tx.Exec("DELETE FROM players WHERE uid = ?", {ctx.uid});  // the rest goes with it (ON DELETE CASCADE)
        // Every server's held ranking lets the player go.
        tx.Exec("INSERT INTO rank_removals (uid, at_ms) VALUES (?, ?) ON CONFLICT (uid) DO NOTHING",
                {ctx.uid, std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count()});
        tx.Commit();
        return ResPacketResetUser{};
    });
}

}  // namespace

void RegisterAdminCommands(Api& api) { api.Add<protocol::commands::ResetUser>(ResetUser); }

}  // namespace server
