/*
 * Builds a compile-time registry that ties each command to its path, record types, token need and
 * shell. One macro line defines a command as a typed constant. kAll gathers these constants in a
 * tuple that keeps their types, and kTable copies the CommandInfo part of each into a plain array
 * in the same order. A new command needs a macro line and a place in kAll; kTable then follows by
 * itself, and the asserted count must be raised. Paths repeat among the one-table commands, so a
 * path alone does not identify a command.
 */
#pragma once
// The 33 server commands. Every command is a POST of its request record to its path; the
// answer is its answer record. Only the spec commands and the sign-in go without the token:
// they are sent before the player has signed in.
#include "protocol/AccountRecords.h"
#include "protocol/AppEventRecords.h"
#include "protocol/Command.h"
#include "protocol/LobbyRecords.h"
#include "protocol/MatchRecords.h"
#include "protocol/SpecRecords.h"

#include <array>
#include <tuple>

namespace protocol::commands {

// The name is both pasted into the type names and turned into text, so one word fixes five things:
// UserLogin gives the constant UserLogin, the types ReqPacketUserLogin and ResPacketUserLogin, and
// the same three names as strings. Both records must therefore exist under exactly these names, or
// the line does not compile. The inner braces fill the CommandInfo base in the order of its
// members, so the arguments here must keep that order.
#define PROTOCOL_COMMAND(Name, path, needsToken, shell)              \
    inline constexpr Command<ReqPacket##Name, ResPacket##Name> Name{ \
        {#Name, path, "ReqPacket" #Name, "ResPacket" #Name, needsToken, shell}};

// The two values for the macro's third argument, which ends up in needsToken. They are ordinary
// constants, so unlike the macro they stay visible to whoever includes this header.
inline constexpr bool withoutToken = false;
inline constexpr bool withToken = true;

// The last argument is the shell: a bare array answering GetSpecData_Exp is read under "spec_exp".
// It has to be spelled out because it does not always follow from the command's name:
// GetSpecData_StarterPack uses "spec_shop_starter" and GetSpecData_Mission uses
// "spec_daily_mission". An empty shell names no such member.
PROTOCOL_COMMAND(GetSpecDataVersion, "/api/v1/spec/get_spec_data_version", withoutToken, "data")
PROTOCOL_COMMAND(GetSpecData_All, "/api/v1/spec/get_spec_all_data", withoutToken, "")
// The ten one-table commands share a path; the request's `data` names the table.
PROTOCOL_COMMAND(GetSpecData_Option, "/api/v1/spec/get_spec_data", withoutToken, "spec_option")
PROTOCOL_COMMAND(GetSpecData_Exp, "/api/v1/spec/get_spec_data", withoutToken, "spec_exp")
PROTOCOL_COMMAND(GetSpecData_Item, "/api/v1/spec/get_spec_data", withoutToken, "spec_item")
PROTOCOL_COMMAND(GetSpecData_Puzzle, "/api/v1/spec/get_spec_data", withoutToken, "spec_puzzle")
PROTOCOL_COMMAND(GetSpecData_Spin, "/api/v1/spec/get_spec_data", withoutToken, "spec_spin")
PROTOCOL_COMMAND(GetSpecData_Rank, "/api/v1/spec/get_spec_data", withoutToken, "spec_rank")
PROTOCOL_COMMAND(GetSpecData_ShopCoin, "/api/v1/spec/get_spec_data", withoutToken, "spec_shop_coin")
PROTOCOL_COMMAND(GetSpecData_ShopItem, "/api/v1/spec/get_spec_data", withoutToken, "spec_shop_item")
PROTOCOL_COMMAND(GetSpecData_StarterPack, "/api/v1/spec/get_spec_data", withoutToken, "spec_shop_starter")
PROTOCOL_COMMAND(GetSpecData_Mission, "/api/v1/spec/get_spec_data", withoutToken, "spec_daily_mission")
PROTOCOL_COMMAND(UserLogin, "/api/v1/user/login", withoutToken, "")
PROTOCOL_COMMAND(UserInfo, "/api/v1/user/info", withToken, "")
PROTOCOL_COMMAND(UserFriendList, "/api/v1/user/friend_list", withToken, "")
PROTOCOL_COMMAND(UserAddFriend, "/api/v1/user/message_add_friend", withToken, "")
PROTOCOL_COMMAND(UserMessage, "/api/v1/user/messages", withToken, "")
PROTOCOL_COMMAND(UserMessageAccept, "/api/v1/user/message_accept", withToken, "")
PROTOCOL_COMMAND(UserMessageDelete, "/api/v1/user/message_delete", withToken, "")
PROTOCOL_COMMAND(UserRequestBingo, "/api/v1/user/message_request_bingo", withToken, "")
PROTOCOL_COMMAND(ResetUser, "/api/v1/admin/reset_user", withToken, "")
PROTOCOL_COMMAND(GameStart, "/api/v1/game/game_start", withToken, "")
PROTOCOL_COMMAND(GameEnd, "/api/v1/game/game_end", withToken, "")
PROTOCOL_COMMAND(GamePuzzleClaim, "/api/v1/game/puzzle_claim", withToken, "")
PROTOCOL_COMMAND(GetDailyBingoData, "/api/v1/game/get_daily_bingo_data", withToken, "")
PROTOCOL_COMMAND(CallBall, "/api/v1/game/call_a_ball", withToken, "")
PROTOCOL_COMMAND(GetGameInfo, "/api/v1/lobby/game_info", withToken, "")
PROTOCOL_COMMAND(LobbySpin, "/api/v1/lobby/daily_spin", withToken, "")
PROTOCOL_COMMAND(DailyMissionReward, "/api/v1/lobby/get_daily_mission_reward", withToken, "")
PROTOCOL_COMMAND(BuyItem, "/api/v1/shop/buy_item", withToken, "")
PROTOCOL_COMMAND(AdReward, "/api/v1/shop/ad_reward", withToken, "")
PROTOCOL_COMMAND(SetUserPayment, "/api/v1/shop/set_user_payment", withToken, "")
PROTOCOL_COMMAND(AppEvents, "/api/v1/analytics/app_events", withToken, "")

#undef PROTOCOL_COMMAND

// Every command with its types, for code that handles them all alike.
inline constexpr std::tuple kAll{GetSpecDataVersion,
                                 GetSpecData_All,
                                 GetSpecData_Option,
                                 GetSpecData_Exp,
                                 GetSpecData_Item,
                                 GetSpecData_Puzzle,
                                 GetSpecData_Spin,
                                 GetSpecData_Rank,
                                 GetSpecData_ShopCoin,
                                 GetSpecData_ShopItem,
                                 GetSpecData_StarterPack,
                                 GetSpecData_Mission,
                                 UserLogin,
                                 UserInfo,
                                 UserFriendList,
                                 UserAddFriend,
                                 UserMessage,
                                 UserMessageAccept,
                                 UserMessageDelete,
                                 UserRequestBingo,
                                 ResetUser,
                                 GameStart,
                                 GameEnd,
                                 GamePuzzleClaim,
                                 GetDailyBingoData,
                                 CallBall,
                                 GetGameInfo,
                                 LobbySpin,
                                 DailyMissionReward,
                                 BuyItem,
                                 AdReward,
                                 SetUserPayment,
                                 AppEvents};

// The same as a plain table.
inline constexpr auto kTable =
    std::apply([](const auto&... command) { return std::array<CommandInfo, sizeof...(command)>{command...}; }, kAll);

// This counts the entries of kAll, not the macro lines. A command that is defined but not listed
// in kAll still compiles and is simply absent from kTable, so add both together.
static_assert(kTable.size() == 33);

}  // namespace protocol::commands
