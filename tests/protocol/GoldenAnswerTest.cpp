// Answer bodies as the server sends them, written from the wire rules by hand, and the
// fields they must give.
#include "protocol/AccountRecords.h"
#include "protocol/JsonMapping.h"
#include "protocol/LobbyRecords.h"
#include "protocol/MatchRecords.h"
#include "protocol/SpecRecords.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// Reads handwritten bodies through ReadAnswer and compares the resulting records field by field.
// Bodies come in two shapes: an object with code and data, read with an empty shell, and a bare
// array, read under the name of the member that is to hold it. MustRead does the reading for
// bodies that have to succeed, while the one body that must be refused calls ReadAnswer directly.
// This helper builds the instants that the date fields are compared with.
sys_seconds At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

// A failed read is recorded and a default record returned, so the caller carries on with empty
// lists. That is why the tests reach elements through at(), which throws on an empty list, or
// check the size with ASSERT before indexing. ASSERT cannot be used in here, because it returns
// without a value.
template <class T>
T MustRead(const char* body, std::string_view shell = "") {
    auto result = protocol::ReadAnswer<T>(body, shell);
    EXPECT_TRUE(result) << result.ErrorText();
    return result ? *result : T{};
}

// The body mixes null, empty and absent members with several date spellings, so one login covers
// most of the leniency the reader needs.
TEST(GoldenAnswer, LoginGivesThePlayerTheTokenAndTheLists) {
    auto res = MustRead<ResPacketUserLogin>(R"({
      "code": 0,
      "data": {
        "token": "9f86d081884c7d659a2feaa0c55ad015",
        "user": {
          "uid": "u-5501", "fb_uid": null, "aos_uid": "", "ios_uid": "", "nickname": "Mina",
          "tier": 2, "level": 14, "coin": 3250, "score": 880, "total_exp": 15400,
          "count_bingo": 61, "count_game": 40, "count_card": 122, "count_mission": 9,
          "pay_count": 1, "pay_price": 4.99, "ball": 3,
          "first_pay_datetime": "2024-01-05T10:00:00", "last_pay_datetime": "2024-01-05 10:00:00",
          "last_access_datetime": "2024-03-01T08:15:30.123Z", "reg_datetime": "2023-12-24 19:02:11",
          "user_item": [{"item_idx": 1, "count": 4}, {"item_idx": 3, "count": 1}],
          "user_tier": 1
        },
        "friend_uid_list": [{"uid": "u-7", "fb_uid": "fb-7", "nickname": "Jo", "last_access_datetime": "3 days ago"}],
        "friend_requested_bingo_list": [],
        "friend_requested_list": null
      }
    })");
    EXPECT_EQ(res.code, 0);
    EXPECT_EQ(res.data.token, "9f86d081884c7d659a2feaa0c55ad015");
    const auto& u = res.data.user;
    EXPECT_EQ(u.uid, "u-5501");
    // The body sends null here; for a plain string that reads as empty text, the same as the ""
    // sent for aos_uid.
    EXPECT_EQ(u.fb_uid, "");
    EXPECT_EQ(u.level, 14);
    EXPECT_EQ(u.coin, 3250);
    EXPECT_DOUBLE_EQ(u.pay_price, 4.99);
    // The first payment date is written with a T and the next with a space, neither with a zone;
    // both must give the same UTC instant.
    EXPECT_EQ(u.first_pay_datetime, At(2024, 1, 5, 10, 0, 0));
    EXPECT_EQ(u.last_pay_datetime, At(2024, 1, 5, 10, 0, 0));
    // The .123 in the body is dropped, as the field holds whole seconds.
    EXPECT_EQ(u.last_access_datetime, At(2024, 3, 1, 8, 15, 30));
    EXPECT_EQ(u.reg_datetime, At(2023, 12, 24, 19, 2, 11));
    ASSERT_EQ(u.user_item.size(), 2u);
    EXPECT_EQ(u.user_item[1].item_idx, 3);
    EXPECT_EQ(u.user_item[1].count, 1);
    // user_tier and tier are separate members, 1 and 2 in this body, so mixing them up would show
    // here.
    EXPECT_EQ(u.user_tier, 1);
    ASSERT_TRUE(res.data.friend_uid_list);
    ASSERT_EQ(res.data.friend_uid_list->size(), 1u);
    // In a friend entry this member is display text, not a date. It must stay a string, since "3
    // days ago" could not be parsed.
    EXPECT_EQ((*res.data.friend_uid_list)[0].last_access_datetime, "3 days ago");
    // An empty array gives a present but empty list, which tells the client that there are no
    // entries. That has to stay distinct from a list that was not sent.
    ASSERT_TRUE(res.data.friend_requested_bingo_list);
    EXPECT_TRUE(res.data.friend_requested_bingo_list->empty());
    // Left out or null: the client keeps the list it holds.
    EXPECT_FALSE(res.data.friend_requested_list);
    // friend_recommend_list does not appear in the body at all, while friend_requested_list above
    // is null; both must leave the optional empty.
    EXPECT_FALSE(res.data.friend_recommend_list);
}

// Two cards are dealt, matching count_user_card, and each arrives as five lists named by column
// letter.
TEST(GoldenAnswer, GameStartDealsTheCards) {
    auto res = MustRead<ResPacketGameStart>(R"({"code":0,"data":{
        "game_key": 7712, "count_user_card": 2, "count_player": 83, "count_card": 240,
        "count_remain_bingo": 35, "reduce_start": 20,
        "bingo_data": [
          {"B":[1,5,9,12,15],"I":[16,18,22,27,30],"N":[31,36,40,45],"G":[46,49,53,55,60],"O":[61,64,66,70,75]},
          {"B":[2,3,4,6,7],"I":[17,19,20,21,23],"N":[32,33,41,44],"G":[47,48,50,51,52],"O":[62,63,65,67,68]}],
        "user_item": [{"item_idx":1,"count":2},{"item_idx":2,"count":0},{"item_idx":6,"count":1}]}})");
    const auto& d = res.data;
    EXPECT_EQ(d.game_key, 7712);
    EXPECT_EQ(d.count_player, 83);
    EXPECT_EQ(d.count_card, 240);
    EXPECT_EQ(d.count_remain_bingo, 35);
    EXPECT_EQ(d.reduce_start, 20);
    ASSERT_EQ(d.bingo_data.size(), 2u);
    // N carries four numbers where the other columns carry five, so a card holds 24 numbers. Code
    // that walks the columns must not assume equal lengths.
    EXPECT_EQ(d.bingo_data[0].N, (std::vector<int>{31, 36, 40, 45}));
    EXPECT_EQ(d.bingo_data[1].O[4], 68);
    ASSERT_EQ(d.user_item.size(), 3u);
    // Position and item_idx are unrelated: the third entry has item_idx 6. An item with a count of
    // 0 is also kept in the list, so the size is 3.
    EXPECT_EQ(d.user_item[2].item_idx, 6);
}

// The answer gathers several nested records, most of them sent with only some of their members.
TEST(GoldenAnswer, GameEndSettlesTheMatch) {
    auto res = MustRead<ResPacketGameEnd>(R"({"code":0,"data":{
        "user_level_up_info": {"level": 15, "is_rewarded": 1,
                               "reward_list": [{"reward_type": 2, "reward_index": 0, "reward_amount": 500}]},
        "user_rank_tier": {"tier": 3, "reward_tier": 2, "reard_percent": "12.5", "is_rewarded": 0, "reward_list": []},
        "postRankInfo": {"my_rank": 41, "count_total_user": 1200,
                         "ranking_list": [{"user_name": "Mina", "uid": "u-5501", "fb_uid": "", "rank": 41, "score": 900}]},
        "user_puzzle_info": [{"puzzle_no": 2, "part_no_array": [0, 4, 15], "is_rewarded": 0}],
        "user": {"uid": "u-5501", "level": 15, "coin": 3762},
        "daily_mission_info": {"remain_time": 3600,
                               "user_mission": [{"mid": 1, "mission_goal": 3, "mission_value": 3, "is_complete": 1, "is_claim": 0}]}}})");
    const auto& d = res.data;
    EXPECT_EQ(d.user_level_up_info.is_rewarded, 1);
    EXPECT_EQ(d.user_level_up_info.reward_list.at(0).reward_amount, 500);
    EXPECT_EQ(d.user_rank_tier.reward_tier, 2);
    // The spelling of this member is part of the wire format and has to match letter for letter.
    // Its value is text, so "12.5" is compared as a string.
    EXPECT_EQ(d.user_rank_tier.reard_percent, "12.5");
    // This name is in camel case among snake case neighbours; the record follows the wire name
    // exactly.
    EXPECT_EQ(d.postRankInfo.my_rank, 41);
    EXPECT_EQ(d.postRankInfo.ranking_list.at(0).score, 900);
    EXPECT_EQ(d.user_puzzle_info.at(0).part_no_array, (std::vector<int>{0, 4, 15}));
    // Only uid, level and coin are sent for the user here, far fewer than at login, and the read
    // must still succeed.
    EXPECT_EQ(d.user.coin, 3762);
    EXPECT_EQ(d.daily_mission_info.user_mission.at(0).is_complete, 1);
}

// Ball 44 appears nowhere in base_map, so nothing is marked and the answer has to say so without a
// usable position.
TEST(GoldenAnswer, CallBallNotOnTheCard) {
    auto res = MustRead<ResPacketCallBall>(R"({"code":0,"data":{
        "user_ball": 2, "ball_number": 44, "marked": false, "selected_row": -1, "selected_column": -1,
        "total_bingo_count": 1, "bingo_line_array": [],
        "base_map":   [[1,16,31,46,61],[2,17,32,47,62],[3,18,99,48,63],[4,19,34,49,64],[5,20,35,50,65]],
        "marked_map": [[2,0,0,0,0],[2,1,0,0,0],[2,0,1,0,0],[2,0,0,0,0],[2,0,0,0,1]],
        "user": {"ball": 2},
        "reward_array": [{"reward_list": [{"reward_type": 4, "reward_index": 0, "reward_amount": 1}]},
                         {"reward_list": [{"reward_type": 2, "reward_index": 0, "reward_amount": 50}]}],
        "daily_mission_info": {"user_mission": []}}})");
    const auto& d = res.data;
    EXPECT_FALSE(d.marked);
    // Row and column are both -1 when the ball is not on the card. Test marked before using them
    // as indexes into the maps.
    EXPECT_EQ(d.selected_row, -1);
    EXPECT_EQ(d.selected_column, -1);
    // The list is empty although total_bingo_count is 1, so the two values need not agree and one
    // cannot be derived from the other.
    EXPECT_TRUE(d.bingo_line_array.empty());
    EXPECT_EQ(d.base_map[2][2], 99);
    EXPECT_EQ(d.marked_map[4][4], 1);
    // The maps are indexed by row, then column. This is the check that proves it: [3][0] is 2
    // while [0][3] is 0, whereas the two cells tested above lie on the diagonal and would survive
    // a swap.
    EXPECT_EQ(d.marked_map[3][0], 2);
    // Each entry wraps a reward_list of its own, so rewards sit two levels deep.
    ASSERT_EQ(d.reward_array.size(), 2u);
    EXPECT_EQ(d.reward_array[1].reward_list.at(0).reward_amount, 50);
    EXPECT_EQ(d.user.ball, 2);
}

TEST(GoldenAnswer, LobbyState) {
    auto res = MustRead<ResPacketGetGameInfo>(R"({"code":0,"data":{
        "is_user_free_spin": 1, "is_user_ad_spin": 0, "remain_ad_shop_coin": 3, "remain_ad_shop_item": 2,
        "count_user_total_ad": 17, "user_spin_tier": 4,
        "rank_info": {"my_rank": 0, "count_total_user": 500, "ranking_list": []},
        "user_puzzle_info": [{"puzzle_no": 1, "part_no_array": [], "is_rewarded": 0}],
        "user_rank_tier": {"tier": 1, "reward_tier": 0},
        "daily_mission_info": {"user_mission": [{"mid": 2, "mission_goal": 10, "mission_value": 4}], "remain_time": 5400}}})");
    const auto& d = res.data;
    // Flags travel as the numbers 0 and 1 here, unlike marked in the call-ball answer, which is a
    // JSON true or false.
    EXPECT_EQ(d.is_user_free_spin, 1);
    EXPECT_EQ(d.remain_ad_shop_item, 2);
    EXPECT_EQ(d.user_spin_tier, 4);
    EXPECT_EQ(d.rank_info.count_total_user, 500);
    EXPECT_EQ(d.user_rank_tier.tier, 1);
    EXPECT_EQ(d.daily_mission_info.user_mission.at(0).mission_value, 4);
    // remain_time comes after user_mission in this body and before it in the game-end one; members
    // are found by name, so their order does not matter.
    EXPECT_EQ(d.daily_mission_info.remain_time, 5400);
}

// Three answers share one test because each nests a reward differently: a single reward_data
// object, a filled reward_list and an empty one. The spin body also sends an empty
// daily_mission_info object, which must be accepted.
TEST(GoldenAnswer, SpinAndShopRewards) {
    auto spin = MustRead<ResPacketLobbySpin>(R"({"code":0,"data":{
        "reward_data": {"spin_no": 8, "reward_type": 1, "reward_index": 5, "reward_amount": 2},
        "rank_info": {"my_rank": 40}, "user": {"coin": 100}, "user_level_up_info": {"is_rewarded": 0},
        "daily_mission_info": {}}})");
    // The spin reward carries spin_no next to the usual type, index and amount.
    EXPECT_EQ(spin.data.reward_data.spin_no, 8);
    EXPECT_EQ(spin.data.reward_data.reward_index, 5);
    EXPECT_EQ(spin.data.rank_info.my_rank, 40);

    auto ad = MustRead<ResPacketAdReward>(R"({"code":0,"data":{
        "user": {"ball": 5}, "reward_list": [{"reward_type": 4, "reward_index": 0, "reward_amount": 3}],
        "remain_ad_shop_coin": 1, "remain_ad_shop_item": 0}})");
    EXPECT_EQ(ad.data.user.ball, 5);
    EXPECT_EQ(ad.data.remain_ad_shop_coin, 1);
    EXPECT_EQ(ad.data.reward_list.at(0).reward_type, 4);

    auto pay =
        MustRead<ResPacketSetUserPayment>(R"({"code":0,"data":{"ret":1,"user":{"pay_count":2},"reward_list":[]}})");
    EXPECT_EQ(pay.data.ret, 1);
    EXPECT_EQ(pay.data.user.pay_count, 2);
}

TEST(GoldenAnswer, MessagesAndAcceptWithoutResult) {
    auto box = MustRead<ResPacketUserMessage>(R"({"code":0,"data":{"userMessages":[
        {"mid": 11, "type": 3, "sender_uid": "u-7", "fb_uid": "", "nickname": "Jo",
         "message": "Jo asks for a ball", "reg_datetime": "2024-03-01 08:00:00"}]}})");
    // The list is optional, so its presence is asserted before it is dereferenced; dereferencing
    // an empty optional is undefined behaviour.
    ASSERT_TRUE(box.data.userMessages);
    EXPECT_EQ(box.data.userMessages->at(0).type, 3);
    // A message keeps its date as the text that was sent, space included, whereas reg_datetime of
    // a user is parsed into an instant.
    EXPECT_EQ(box.data.userMessages->at(0).reg_datetime, "2024-03-01 08:00:00");

    auto accepted = MustRead<ResPacketUserMessageAccept>(R"({"code":0,"data":{}})");
    // An empty data object is a valid answer, so callers must check userMessage before using it.
    EXPECT_FALSE(accepted.data.userMessage);
    auto withResult = MustRead<ResPacketUserMessageAccept>(
        R"({"code":0,"data":{"userMessage":{"type":2,"sender_uid":"u-7","receiver_uid":"u-1"}}})");
    ASSERT_TRUE(withResult.data.userMessage);
    EXPECT_EQ(withResult.data.userMessage->receiver_uid, "u-1");
}

// The array has no envelope, so the shell "data" tells the reader which member of the answer
// receives the rows.
TEST(GoldenAnswer, SpecVersionListIsABareArray) {
    auto res = MustRead<ResPacketGetSpecDataVersion>(
        R"([{"seq":1,"table_name":"option","table_version":4,"m_date":"2024-02-10 12:00:00"},
            {"seq":2,"table_name":"exp","table_version":1,"m_date":"2023-11-01T00:00:00"}])",
        "data");
    // The body has no code, so this 0 is set on the client side and does not come from the server.
    EXPECT_EQ(res.code, 0);
    ASSERT_EQ(res.data.size(), 2u);
    EXPECT_EQ(res.data[0].table_version, 4);
    EXPECT_EQ(res.data[1].table_name, "exp");
    EXPECT_EQ(res.data[0].m_date, At(2024, 2, 10, 12, 0, 0));
}

// The row fills only the first and the eighth reward slot, leaving a gap between them.
TEST(GoldenAnswer, OneSpecTableIsABareArray) {
    auto res = MustRead<ResPacketGetSpecData_StarterPack>(R"([{"sid":1,"product_id":"bingo.starter","name":"Starter",
        "reward_type_1":2,"reward_index_1":0,"reward_amount_1":5000,
        "reward_type_8":1,"reward_index_8":7,"reward_amount_8":3,"price":1.99,"use":1}])",
                                                          "spec_shop_starter");
    ASSERT_EQ(res.spec_shop_starter.size(), 1u);
    const auto& pack = res.spec_shop_starter[0];
    EXPECT_EQ(pack.reward_amount_1, 5000);
    // Each numbered slot is its own wire member. The first index is 0 and the eighth is 7, so a
    // slip between slots would show.
    EXPECT_EQ(pack.reward_index_8, 7);
    // Slot 4 is absent from the row and reads as 0, so an unused slot does not make the row fail.
    EXPECT_EQ(pack.reward_type_4, 0);
    EXPECT_DOUBLE_EQ(pack.price, 1.99);
}

// If an error object were accepted here, the caller would take it for an empty table. The read has
// to fail instead.
TEST(GoldenAnswer, AnErrorObjectIsNoTableArray) {
    auto res = protocol::ReadAnswer<ResPacketGetSpecData_Exp>(R"({"code":500})", "spec_exp");
    ASSERT_FALSE(res);
    // The message names the shell member, which tells the reader of a log which table went wrong.
    EXPECT_NE(res.ErrorText().find("spec_exp: expected an array"), std::string::npos) << res.ErrorText();
}

// This answer is a normal object that holds every table at once, so it is read without a shell.
TEST(GoldenAnswer, AllSpecTables) {
    auto res = MustRead<ResPacketGetSpecData_All>(R"({"code":0,
        "option":[{"oid":1,"option_id":"AD_ON_OFF_LEVEL_UP","option_value":"0"}],
        "exp":[{"level":1,"total_exp":0},{"level":2,"total_exp":120}],
        "item":[{"iid":1,"item_name":"Free Daub","prob":30,"item_desc":"Daubs a number"}],
        "puzzle":[{"pid":1,"puzzle_title":"Harbour","puzzle_sub_title":"Dawn","unlock_level":1,"count_bonus":2,
                   "max_puzzle":16,"prob_puzzle":25,"difficulty":"E","reward_type_1":2,"reward_index_1":0,"reward_amount_1":1000}],
        "spin":[{"sid":1,"spin_type":1,"spin_no":1,"spin_tier":0,"spin_price":0,"reward_type":2,"reward_index":0,"reward_amount":100}],
        "rank":[{"rid":1,"tier":1,"reward_tier":1,"rank_percent":10}],
        "shop_coin":[{"sid":1,"product_id":"bingo.coins.500","name":"Pile","coin":500,"price":0.99,"use":1}],
        "shop_item":[{"sid":1,"name":"3 power-ups","reward_amount":3,"coin_price":300,"use":1}],
        "shop_starter":[],
        "daily_mission":[{"mid":1,"mission_title":"Play 3 games","mission_goal":3,"reward_type_3":4,"reward_amount_3":1}]})");
    // The members are called option, exp and so on, without the "spec_" prefix that the one-table
    // answers use.
    EXPECT_EQ(res.option.at(0).option_id, "AD_ON_OFF_LEVEL_UP");
    EXPECT_EQ(res.exp.at(1).total_exp, 120);
    EXPECT_EQ(res.item.at(0).prob, 30);
    EXPECT_EQ(res.puzzle.at(0).difficulty, "E");
    EXPECT_EQ(res.spin.at(0).reward_amount, 100);
    EXPECT_EQ(res.rank.at(0).rank_percent, 10);
    EXPECT_EQ(res.shop_coin.at(0).coin, 500);
    EXPECT_EQ(res.shop_item.at(0).coin_price, 300);
    // A table sent with no rows is valid and gives an empty vector.
    EXPECT_TRUE(res.shop_starter.empty());
    // The mission fills reward slot 3 while slots 1 and 2 are absent, so slots need not be filled
    // from the front.
    EXPECT_EQ(res.daily_mission.at(0).reward_type_3, 4);
}

}  // namespace
