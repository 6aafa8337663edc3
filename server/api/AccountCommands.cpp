// Sign-in (guest by device, social by account id) and other players' profiles.
#include <sodium.h>

#include <charconv>

#include "protocol/AccountRecords.h"
#include "protocol/WireNumbers.h"
#include "server/Settings.h"
#include "server/api/Api.h"
#include "server/api/SocialLists.h"
#include "server/api/UserRecord.h"
#include "server/db/Ids.h"
#include "server/db/Ledger.h"
#include "server/http/Tokens.h"
#include "server/seed/SeedTables.h"

namespace server {
namespace {

constexpr std::size_t kMaxAccountId = 128;
constexpr std::size_t kMaxName = 64;

std::int64_t Seconds(std::chrono::system_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

// A starting amount from the option table; absent or unreadable counts as none.
std::int64_t StartOption(std::string_view key) {
    auto text = seed::Option(key);
    std::int64_t value = 0;
    if (!text) return 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    return ec == std::errc{} && end == text->data() + text->size() && value > 0 ? value : 0;
}

bool GiveStartingStock(Tx& tx, std::int64_t uid) {
    std::vector<LedgerChange> stock{{Asset::Coin, StartOption("USER_START_COIN")},
                                    {Asset::Ball, StartOption("USER_START_BALL")}};
    if (std::int64_t items = StartOption("USER_START_ITEM"); items > 0) {
        for (const auto& item : *seed::Table("item")) {
            auto iid = item.find("iid");
            if (iid != item.end() && iid->is_number_integer()) stock.push_back({Asset::Item, items, iid->get<int>()});
        }
    }
    return Ledger::Apply(tx, uid, stock, "signup");
}

// Profile names longer than we keep are cut, at a character boundary, rather than refused.
std::string Nickname(const std::string& name) {
    if (name.size() <= kMaxName) return name;
    std::size_t end = kMaxName;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

Answer<ResPacketUserLogin> Login(Context& ctx, const ReqPacketUserLogin& req) {
    std::string accountId = req.social_type == protocol::SocialType::Guest ? req.device_id : req.social_id;
    if ((req.social_type != protocol::SocialType::Guest && req.social_type != protocol::SocialType::Social) ||
        accountId.empty() || accountId.size() > kMaxAccountId)
        return Refused(Code::BadRequest);
    const std::string name = Nickname(req.social_name);
    const bool social = req.social_type == protocol::SocialType::Social;
    // A social id is public (friends' lists show it): only the account's proof signs in to it.
    if (social && (req.social_proof.empty() || req.social_proof.size() > kMaxAccountId))
        return Refused(Code::Unauthorized);
    const std::string proofHash = social ? Tokens::Hash(ctx.settings, "social proof " + req.social_proof) : "";

    const std::int64_t now = Seconds(ctx.now);
    struct SignedIn {
        std::int64_t uid = 0;
        bool newPlayer = false;
        std::string token;
        bool wrongProof = false;
    };
    // Every decision rests on the account's own rows (its player, its tokens, its ledger), so
    // sign-ins of different accounts never conflict; two first sign-ins of one account meet
    // on its key, and the one that finds it taken runs again and finds the player.
    auto signedIn = ctx.store.WriteSnapshot([&](Tx& tx) -> std::optional<SignedIn> {
        SignedIn in;
        if (auto found =
                tx.QueryOne("SELECT uid, social_proof_hash FROM players WHERE social_type = ? AND social_id = ?",
                            {req.social_type, accountId})) {
            in.uid = found->Int(0);
            if (social && !found->IsNull(1)) {
                const std::string kept = found->Text(1);
                if (kept.size() != proofHash.size() || sodium_memcmp(kept.data(), proofHash.data(), kept.size()) != 0) {
                    in.wrongProof = true;
                    return in;  // nothing written
                }
            }
            if (social)
                tx.Exec(
                    "UPDATE players SET last_access_at = ?, nickname = CASE WHEN ? = '' THEN nickname ELSE ? END, "
                    "social_proof_hash = ? WHERE uid = ?",
                    {now, name, name, proofHash, in.uid});
            else
                tx.Exec("UPDATE players SET last_access_at = ? WHERE uid = ?", {now, in.uid});
        } else {
            in.uid = NextId(tx, "player");
            in.newPlayer = true;
            std::string nickname = social && !name.empty() ? name : "Guest " + std::to_string(in.uid);
            std::string fbUid = social ? accountId : "";
            if (tx.Exec("INSERT INTO players (uid, social_type, social_id, fb_uid, nickname, social_proof_hash, "
                        "last_access_at, reg_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                        "ON CONFLICT (social_type, social_id) DO NOTHING",
                        {in.uid, req.social_type, accountId, fbUid, nickname,
                         social ? Value(proofHash) : Value(nullptr), now, now}) == 0)
                throw TxConflict("another sign-in made this account's player first");
            if (!GiveStartingStock(tx, in.uid)) return std::nullopt;
        }
        in.token = Tokens::Issue(tx, ctx.settings, in.uid, ctx.now, in.newPlayer);
        tx.Commit();
        return in;
    });
    if (!signedIn) return Refused(Code::ServerError);
    if (signedIn->wrongProof) return Refused(Code::Unauthorized);
    const std::int64_t uid = signedIn->uid;
    const bool newPlayer = signedIn->newPlayer;
    ResPacketUserLogin answer;
    answer.data.token = std::move(signedIn->token);

    // Read after the commit, so the next sign-in need not wait for these reads.
    Tx read = ctx.store.BeginRead();
    auto user = LoadUser(read, uid);
    if (!user) return Refused(Code::UnknownPlayer);  // reset in between
    answer.data.user = std::move(*user);
    PacketUserFriendList lists = newPlayer ? NewPlayerFriendLists(read, uid) : LoadFriendLists(read, uid, ctx.now);
    read.Commit();
    answer.data.friend_requested_bingo_list = std::move(lists.friend_requested_bingo_list);
    answer.data.friend_uid_list = std::move(lists.friend_uid_list);
    answer.data.friend_requested_list = std::move(lists.friend_requested_list);
    answer.data.friend_recommend_list = std::move(lists.friend_recommend_list);
    return answer;
}

// Another player's record: the request's `uid` names that player. The token is checked in
// the same statement that reads the record (uid 0 names nobody, for a request naming nobody).
Answer<ResPacketUserInfo> Info(Context& ctx, const ReqPacketUserInfo& req) {
    auto uid = ParseUid(req.uid);
    auto read = LoadUserSignedIn(ctx.store, ctx.tokenHash, Seconds(ctx.now), uid.value_or(0));
    if (!read.signedIn) return Refused(Code::Unauthorized);
    if (!read.user) return Refused(Code::UnknownPlayer);
    ResPacketUserInfo answer;
    answer.data.user = std::move(*read.user);
    return answer;
}

}  // namespace

void RegisterAccountCommands(Api& api) {
    api.Add<protocol::commands::UserLogin>(Login);
    api.Add<protocol::commands::UserInfo>(Info, TokenCheck::ByHandler);
}

}  // namespace server
