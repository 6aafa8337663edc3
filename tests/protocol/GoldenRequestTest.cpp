// Request bodies as the server expects them, written from the wire rules by hand.
#include "GoldenJson.h"
#include "protocol/AccountRecords.h"
#include "protocol/JsonMapping.h"
#include "protocol/LobbyRecords.h"
#include "protocol/MatchRecords.h"
#include "protocol/SpecRecords.h"

#include <gtest/gtest.h>

namespace {

// Fills request records, writes them with WriteJson and compares the text with a golden body
// through ExpectSameMembers. That comparison goes both ways, so a member added to a request fails
// here until the golden body lists it too. This helper sets the fields that identify the caller
// and the device, and each test then sets only what its command adds. platform is not set here, so
// the "android" in the bodies is the record's own default.
template <class Req>
Req FromThisDevice(const char* uid = "10002") {
    Req req;
    req.uid = uid;
    req.device_id = "a1b2c3d4";
    req.user_version = "1.0.7";
    return req;
}

TEST(GoldenRequest, FreshInstallGuestLogin) {
    auto req = FromThisDevice<ReqPacketUserLogin>();
    // This is the only login field set here. The others must still be written with their defaults,
    // social_type as 1 and the texts as "", and not be left out.
    req.onesignal_player_id = "push-0042";
    ExpectSameMembers(protocol::WriteJson(req), R"({
        "uid": "10002", "platform": "android", "device_id": "a1b2c3d4", "user_version": "1.0.7",
        "social_type": 1, "social_id": "", "social_name": "", "onesignal_player_id": "push-0042",
        "social_proof": ""})");
}

TEST(GoldenRequest, SocialLogin) {
    auto req = FromThisDevice<ReqPacketUserLogin>("u-5501");
    req.social_type = 2;
    req.social_id = "fb-778899";
    req.social_name = "Mina Park";
    req.social_proof = "9f3c-proof";
    ExpectSameMembers(protocol::WriteJson(req), R"({
        "uid": "u-5501", "platform": "android", "device_id": "a1b2c3d4", "user_version": "1.0.7",
        "social_type": 2, "social_id": "fb-778899", "social_name": "Mina Park", "onesignal_player_id": "",
        "social_proof": "9f3c-proof"})");
}

// The uid sent is the friend's, placed in the common uid field; the request adds no member of its
// own.
TEST(GoldenRequest, ProfileOfAFriendCarriesOneUid) {
    auto req = FromThisDevice<ReqPacketUserInfo>("friend-31");
    auto body = protocol::WriteJson(req);
    ExpectSameMembers(body, R"({
        "uid": "friend-31", "platform": "android", "device_id": "a1b2c3d4", "user_version": "1.0.7"})");
    // Parsing cannot reveal a repeated member, because the parsed object keeps one value per name,
    // so the raw text is searched. If the first and last match share a position, there is just
    // one. Without a leading quote in the pattern, names that end in uid, such as friend_uid,
    // count as well.
    EXPECT_EQ(body.find("uid\""), body.rfind("uid\"")) << "more than one uid member: " << body;
}

TEST(GoldenRequest, FriendAndMessageActions) {
    auto add = FromThisDevice<ReqPacketUserAddFriend>("u-1");
    add.friend_uid = "u-2";
    ExpectSameMembers(protocol::WriteJson(add), R"({
        "uid": "u-1", "platform": "android", "device_id": "a1b2c3d4", "user_version": "1.0.7",
        "friend_uid": "u-2"})");
    auto accept = FromThisDevice<ReqPacketUserMessageAccept>("u-1");
    // The message id is a JSON number; sent as the text "9001" it would not equal the golden
    // value.
    accept.mid = 9001;
    ExpectSameMembers(protocol::WriteJson(accept), R"({
        "uid": "u-1", "platform": "android", "device_id": "a1b2c3d4", "user_version": "1.0.7", "mid": 9001})");
}

TEST(GoldenRequest, ResetUserSendsThePasswordItIsGiven) {
    // The default has to stay empty, so that a build carries no password and a forgotten setting
    // shows up as "".
    EXPECT_EQ(ReqPacketResetUser{}.password, "") << "the password must come from a setting";
    auto req = FromThisDevice<ReqPacketResetUser>("u-1");
    req.password = "from-settings";
    ExpectSameMembers(protocol::WriteJson(req), R"({
        "uid": "u-1", "platform": "android", "device_id": "a1b2c3d4", "user_version": "1.0.7",
        "password": "from-settings"})");
}

TEST(GoldenRequest, GameStart) {
    auto req = FromThisDevice<ReqPacketGameStart>("u-1");
    req.count_user_card = 4;
    ExpectSameMembers(protocol::WriteJson(req), R"({
        "uid": "u-1", "platform": "android", "device_id": "a1b2c3d4", "user_version": "1.0.7",
        "count_user_card": 4})");
}

TEST(GoldenRequest, GameEndWithDoubleCoinAndNoNewPiece) {
    auto req = FromThisDevice<ReqPacketGameEnd>("u-1");
    req.game_key = 7712;
    req.score = 1830;
    req.count_bingo = 2;
    req.count_remain_turn = 11;
    req.count_marking = 41;
    // The same index appears twice on purpose: repeats and their order must be kept, so the list
    // cannot become a set.
    req.item_index_list = {3, 3};
    req.is_double_coin = 1;
    req.add_coin = 12;
    req.puzzle_no = 2;
    // is_double_xp and part_no_array are left untouched above. They must still be written, as 0
    // and as an empty array, not as null or omitted.
    ExpectSameMembers(protocol::WriteJson(req), R"({
        "uid": "u-1", "platform": "android", "device_id": "a1b2c3d4", "user_version": "1.0.7",
        "game_key": 7712, "score": 1830, "count_bingo": 2, "count_remain_turn": 11, "count_marking": 41,
        "item_index_list": [3, 3], "is_double_xp": 0, "is_double_coin": 1, "add_coin": 12,
        "puzzle_no": 2, "part_no_array": []})");
}

TEST(GoldenRequest, LobbyAndShop) {
    auto spin = FromThisDevice<ReqPacketLobbySpin>("u-1");
    spin.spin_type = 2;
    ExpectSameMembers(protocol::WriteJson(spin), R"({
        "uid": "u-1", "platform": "android", "device_id": "a1b2c3d4", "user_version": "1.0.7", "spin_type": 2})");
    auto pay = FromThisDevice<ReqPacketSetUserPayment>("u-1");
    pay.product_id = "bingo.coins.500";
    pay.type = 1;
    // The receipt is itself JSON but travels as a string, so its quotes are escaped in the body.
    // Nesting it as an object would fail the comparison.
    pay.receipt = R"({"orderId":"GPA.1234"})";
    // The price is text as well; a JSON number 4.99 would not match.
    pay.currency_price = "4.99";
    pay.currency_code = "EUR";
    ExpectSameMembers(protocol::WriteJson(pay), R"({
        "uid": "u-1", "platform": "android", "device_id": "a1b2c3d4", "user_version": "1.0.7",
        "product_id": "bingo.coins.500", "type": 1, "receipt": "{\"orderId\":\"GPA.1234\"}",
        "currency_price": "4.99", "currency_code": "EUR"})");
}

TEST(GoldenRequest, SpecRequestsNameTheirTable) {
    // The test sets no table name: each request type brings its own in data.
    ExpectSameMembers(protocol::WriteJson(FromThisDevice<ReqPacketGetSpecData_StarterPack>()), R"({
        "uid": "10002", "platform": "android", "device_id": "a1b2c3d4", "user_version": "1.0.7",
        "data": "shop_starter"})");
    // The version request covers no single table and must not carry a data member.
    ExpectSameMembers(protocol::WriteJson(FromThisDevice<ReqPacketGetSpecDataVersion>()), R"({
        "uid": "10002", "platform": "android", "device_id": "a1b2c3d4", "user_version": "1.0.7"})");
    EXPECT_EQ(ReqPacketGetSpecData_Option{}.data, "option");
    // Type name and table name can differ, as Mission asks for "daily_mission", so one cannot be
    // built from the other.
    EXPECT_EQ(ReqPacketGetSpecData_Mission{}.data, "daily_mission");
}

TEST(GoldenRequest, BadUtf8IsReplacedNotThrown) {
    auto req = FromThisDevice<ReqPacketUserLogin>();
    // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump throws on such text by
    // default.
    req.social_name = "Mi\xffna";
    auto body = protocol::WriteJson(req);
    auto back = protocol::ReadJson<ReqPacketUserLogin>(body);
    ASSERT_TRUE(back) << back.ErrorText();
    // The bad byte becomes U+FFFD, encoded as EF BF BD, and the letters around it survive.
    EXPECT_EQ(back->social_name, "Mi\xef\xbf\xbdna");
}

}  // namespace
