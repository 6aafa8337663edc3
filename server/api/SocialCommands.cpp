// Friends, friend requests, the message box and requests for daily-bingo balls.
#include "protocol/AccountRecords.h"
#include "protocol/DateTime.h"
#include "protocol/JsonMapping.h"
#include "protocol/WireNumbers.h"
#include "server/api/Api.h"
#include "server/api/SocialLists.h"
#include "server/api/UserRecord.h"
#include "server/db/Ids.h"
#include "server/db/Ledger.h"

namespace server {
namespace {

// Whole seconds since the Unix epoch, the unit the `at` and `since` columns are written in here;
// fractions are dropped, so 1,999 ms gives 1.
std::int64_t Seconds(std::chrono::system_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

// Gives an empty string when the uid has no player row, so message texts can be built without a
// check.
std::string Nickname(Tx& tx, std::int64_t uid) {
    auto row = tx.QueryOne("SELECT nickname FROM players WHERE uid = ?", {uid});
    return row ? row->Text(0) : std::string();
}

// Puts a message in the box of `to` as part of the caller's transaction; it is kept only if the
// caller commits.
void Send(Tx& tx, std::int64_t from, std::int64_t to, int type, const std::string& text, std::int64_t at) {
    tx.Exec("INSERT INTO messages (mid, receiver_uid, sender_uid, type, message, at) VALUES (?, ?, ?, ?, ?, ?)",
            {NextId(tx, "message"), to, from, type, text, at});
}

// Looks in one direction only, which is enough because AcceptMessage stores a friendship as two
// rows, one for each player.
bool AreFriends(Tx& tx, std::int64_t uid, std::int64_t other) {
    return tx.QueryOne("SELECT 1 FROM friends WHERE uid = ? AND friend_uid = ?", {uid, other}).has_value();
}

// The other player of a friend action: known, and not the player itself.
std::optional<std::int64_t> OtherPlayer(Tx& tx, std::int64_t self, const std::string& text) {
    // The order of the tests matters: `uid` is dereferenced only once parsing has succeeded, and
    // the database is asked last.
    auto uid = ParseUid(text);
    if (!uid || *uid == self || !tx.QueryOne("SELECT 1 FROM players WHERE uid = ?", {*uid})) return std::nullopt;
    return uid;
}

Answer<ResPacketUserFriendList> FriendList(Context& ctx, const ReqPacketUserFriendList&) {
    Tx tx = ctx.store.BeginRead();
    ResPacketUserFriendList answer;
    // The several queries behind the lists share this one read transaction.
    answer.data = LoadFriendLists(tx, ctx.uid, ctx.now);
    tx.Commit();
    return answer;
}

Answer<ResPacketUserAddFriend> AddFriend(Context& ctx, const ReqPacketUserAddFriend& req) {
    return ctx.store.Write([&](Tx& tx) -> Answer<ResPacketUserAddFriend> {
        auto other = OtherPlayer(tx, ctx.uid, req.friend_uid);
        if (!other) return Refused(Code::UnknownPlayer);
        // Checked before the insert, so a player who is already a friend gets neither a request
        // row nor a message.
        if (AreFriends(tx, ctx.uid, *other)) return Refused(Code::AlreadyDone);
        const std::int64_t now = Seconds(ctx.now);
        // A repeated request changes nothing and is still a success: the row simply stays sent.
        if (tx.QueryOne("INSERT INTO friend_requests (from_uid, to_uid, at) VALUES (?, ?, ?) "
                        "ON CONFLICT (from_uid, to_uid) DO NOTHING RETURNING from_uid",
                        {ctx.uid, *other, now}))
            Send(tx, ctx.uid, *other, protocol::MessageType::FriendRequest,
                 Nickname(tx, ctx.uid) + " wants to be your friend.", now);
        tx.Commit();
        return ResPacketUserAddFriend{};
    });
}

Answer<ResPacketUserRequestBingo> RequestBall(Context& ctx, const ReqPacketUserRequestBingo& req) {
    return ctx.store.Write([&](Tx& tx) -> Answer<ResPacketUserRequestBingo> {
        auto other = OtherPlayer(tx, ctx.uid, req.friend_uid);
        if (!other) return Refused(Code::UnknownPlayer);
        if (!AreFriends(tx, ctx.uid, *other)) return Refused(Code::NotAllowed);
        // The insert itself is the once-a-day test: a second request to the same friend on the
        // same day conflicts, returns no row and is refused before a message is sent. Accepting or
        // deleting the message leaves this row alone, so an answered request still counts for that
        // day.
        if (!tx.QueryOne("INSERT INTO ball_requests (from_uid, to_uid, day) VALUES (?, ?, ?) "
                         "ON CONFLICT (from_uid, to_uid, day) DO NOTHING RETURNING from_uid",
                         {ctx.uid, *other, DayNumber(ctx.now)}))
            return Refused(Code::AlreadyDone);
        Send(tx, ctx.uid, *other, protocol::MessageType::BallRequest,
             Nickname(tx, ctx.uid) + " asks you for a daily bingo ball.", Seconds(ctx.now));
        tx.Commit();
        return ResPacketUserRequestBingo{};
    });
}

Answer<ResPacketUserMessage> Messages(Context& ctx, const ReqPacketUserMessage&) {
    Tx tx = ctx.store.BeginRead();
    ResPacketUserMessage answer;
    // Creates the list up front, so an empty box is answered with an empty list and not with a
    // missing one.
    auto& list = answer.data.userMessages.emplace();
    // The inner join supplies the sender's current nickname, and it also leaves out messages whose
    // sender has no player row. Ordering by mid keeps the list in a fixed order.
    for (const auto& row :
         tx.Query("SELECT m.mid, m.type, m.sender_uid, p.fb_uid, p.nickname, m.message, m.at FROM messages m "
                  "JOIN players p ON p.uid = m.sender_uid WHERE m.receiver_uid = ? ORDER BY m.mid",
                  {ctx.uid}))
        list.push_back(PacketUserMessageItem{static_cast<int>(row.Int(0)), static_cast<int>(row.Int(1)),
                                             std::to_string(row.Int(2)), row.Text(3), row.Text(4), row.Text(5),
                                             protocol::FormatDateTime(
                                                 std::chrono::sys_seconds(std::chrono::seconds(row.Int(6))))});
    tx.Commit();
    return answer;
}

struct HeldMessage {
    std::int64_t sender;
    int type;
};

// Deletes and reads the message in one statement, so a message can be acted on only once. Matching
// receiver_uid as well keeps players from taking messages out of another player's box; such a mid
// looks the same as an unknown one.
std::optional<HeldMessage> TakeMessage(Tx& tx, std::int64_t receiver, int mid) {
    auto row = tx.QueryOne("DELETE FROM messages WHERE mid = ? AND receiver_uid = ? RETURNING sender_uid, type",
                           {mid, receiver});
    if (!row) return std::nullopt;
    return HeldMessage{row->Int(0), static_cast<int>(row->Int(1))};
}

// Takes the message out of the box first and then acts on its type. A type other than the two
// handled below is simply removed, and the answer's userMessage is not filled in.
Answer<ResPacketUserMessageAccept> AcceptMessage(Context& ctx, const ReqPacketUserMessageAccept& req) {
    return ctx.store.Write([&](Tx& tx) -> Answer<ResPacketUserMessageAccept> {
        auto message = TakeMessage(tx, ctx.uid, req.mid);
        if (!message) return Refused(Code::NotFound);
        const std::int64_t now = Seconds(ctx.now);
        ResPacketUserMessageAccept answer;
        // The type 0 is only a start value; each branch sets the real result before copying `made`
        // into the answer.
        PacketMessageAcceptResult made{0, std::to_string(message->sender), std::to_string(ctx.uid)};
        if (message->type == protocol::MessageType::FriendRequest) {
            // Runs once for each direction, so both players get a friends row. It also clears
            // requests both ways: if each had asked the other, neither row is left pending.
            for (auto [a, b] : {std::pair{ctx.uid, message->sender}, std::pair{message->sender, ctx.uid}}) {
                // The conflict clause lets a second accept pass when both players had asked each
                // other and the friendship already exists.
                tx.Exec(
                    "INSERT INTO friends (uid, friend_uid, since) VALUES (?, ?, ?) "
                    "ON CONFLICT (uid, friend_uid) DO NOTHING",
                    {a, b, now});
                tx.Exec("DELETE FROM friend_requests WHERE from_uid = ? AND to_uid = ?", {a, b});
            }
            // The roles turn round here: the player who accepts is the sender of the notice, and
            // the one who asked receives it.
            Send(tx, ctx.uid, message->sender, protocol::MessageType::Notice,
                 Nickname(tx, ctx.uid) + " accepted your friend request.", now);
            made.type = protocol::AcceptResult::MadeFriends;
            answer.data.userMessage = made;
        } else if (message->type == protocol::MessageType::BallRequest) {
            // The ball is credited to the player who asked; nothing is taken from the one who
            // accepts. A refusal returns before Commit, which matters because TakeMessage has
            // already deleted the message in this transaction.
            if (!Ledger::Change(tx, message->sender, Asset::Ball, 1, "friend_gift")) return Refused(Code::NotAllowed);
            Send(tx, ctx.uid, message->sender, protocol::MessageType::Notice,
                 Nickname(tx, ctx.uid) + " sent you a daily bingo ball.", now);
            made.type = protocol::AcceptResult::GaveBall;
            answer.data.userMessage = made;
        }
        tx.Commit();
        return answer;
    });
}

// Removes a message without carrying out what it asks. For a ball request the ball_requests row
// stays, so the sender cannot ask this player again on the same day.
Answer<ResPacketUserMessageDelete> DeleteMessage(Context& ctx, const ReqPacketUserMessageDelete& req) {
    return ctx.store.Write([&](Tx& tx) -> Answer<ResPacketUserMessageDelete> {
        auto message = TakeMessage(tx, ctx.uid, req.mid);
        if (!message) return Refused(Code::NotFound);
        // Deleting a friend request declines it, so the sender may ask again.
        if (message->type == protocol::MessageType::FriendRequest)
            tx.Exec("DELETE FROM friend_requests WHERE from_uid = ? AND to_uid = ?", {message->sender, ctx.uid});
        tx.Commit();
        return ResPacketUserMessageDelete{};
    });
}

}  // namespace

void RegisterSocialCommands(Api& api) {
    api.Add<protocol::commands::UserFriendList>(FriendList);
    api.Add<protocol::commands::UserAddFriend>(AddFriend);
    api.Add<protocol::commands::UserRequestBingo>(RequestBall);
    api.Add<protocol::commands::UserMessage>(Messages);
    api.Add<protocol::commands::UserMessageAccept>(AcceptMessage);
    api.Add<protocol::commands::UserMessageDelete>(DeleteMessage);
}

}  // namespace server
