/*
 * Declares the requests and answers that fetch the design tables, and the list that pairs each
 * table's name with its shell. One-table requests differ only in the name their constructor puts
 * in `data`. A one-table answer keeps its rows in a member spelled like the shell, because
 * ReadAnswer wraps the bare array in an object under that name and then reads the record through
 * its field list. The names in kSpecTables, the request constructors and the answer members
 * therefore have to change together.
 */
#pragma once
// The design tables by version: the version list, all ten tables at once, or one table.
// The version list and the one-table answers arrive as bare JSON arrays: read them with
// protocol::ReadAnswer under the command's shell name.
#include "protocol/Envelope.h"
#include "protocol/SpecTableRows.h"
#include "protocol/WireFields.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// A table's name (in the version list, in the one-table request and as its member in the
// all-tables answer) and the shell its one-table answer is read under.
struct SpecTable {
    std::string_view name;
    std::string_view shell;
};

// Each shell is "spec_" plus the name, so "shop_starter" is read under "spec_shop_starter". The
// count is part of the type: an eleventh row does not compile until it is raised, and a removed
// row would leave an entry with empty names.
inline constexpr std::array<SpecTable, 10> kSpecTables{{
    SpecTable{"option", "spec_option"},
    SpecTable{"exp", "spec_exp"},
    SpecTable{"item", "spec_item"},
    SpecTable{"puzzle", "spec_puzzle"},
    SpecTable{"spin", "spec_spin"},
    SpecTable{"rank", "spec_rank"},
    SpecTable{"shop_coin", "spec_shop_coin"},
    SpecTable{"shop_item", "spec_shop_item"},
    SpecTable{"shop_starter", "spec_shop_starter"},
    SpecTable{"daily_mission", "spec_daily_mission"},
}};

}  // namespace protocol

// ---- requests

struct ReqPacketGetSpecDataVersion : ReqPacketBase {};

struct ReqPacketGetSpecData_All : ReqPacketBase {};

// One table by name; the server reads any of the ten as this record.
struct ReqPacketGetSpecData : ReqPacketBase {
    std::string data;
    WIRE_FIELDS_OF(ReqPacketBase, data)
};

// Adds no field of its own, so it is written through the inherited field list, as a
// ReqPacketGetSpecData with `data` already set.
struct ReqPacketGetSpecData_Option : ReqPacketGetSpecData {
    ReqPacketGetSpecData_Option() { data = "option"; }
};

struct ReqPacketGetSpecData_Exp : ReqPacketGetSpecData {
    ReqPacketGetSpecData_Exp() { data = "exp"; }
};

struct ReqPacketGetSpecData_Item : ReqPacketGetSpecData {
    ReqPacketGetSpecData_Item() { data = "item"; }
};

struct ReqPacketGetSpecData_Puzzle : ReqPacketGetSpecData {
    ReqPacketGetSpecData_Puzzle() { data = "puzzle"; }
};

struct ReqPacketGetSpecData_Spin : ReqPacketGetSpecData {
    ReqPacketGetSpecData_Spin() { data = "spin"; }
};

struct ReqPacketGetSpecData_Rank : ReqPacketGetSpecData {
    ReqPacketGetSpecData_Rank() { data = "rank"; }
};

struct ReqPacketGetSpecData_ShopCoin : ReqPacketGetSpecData {
    ReqPacketGetSpecData_ShopCoin() { data = "shop_coin"; }
};

struct ReqPacketGetSpecData_ShopItem : ReqPacketGetSpecData {
    ReqPacketGetSpecData_ShopItem() { data = "shop_item"; }
};

// The wire name is "shop_starter", not the type's own wording.
struct ReqPacketGetSpecData_StarterPack : ReqPacketGetSpecData {
    ReqPacketGetSpecData_StarterPack() { data = "shop_starter"; }
};

struct ReqPacketGetSpecData_Mission : ReqPacketGetSpecData {
    ReqPacketGetSpecData_Mission() { data = "daily_mission"; }
};

// ---- answers

struct ResPacketGetSpecDataVersion : ResPacketBase {
    // The bare array lands here only under the shell "data". Under another shell the read would
    // still succeed and leave this empty, since absent members keep their defaults.
    std::vector<PacketSpecDataVersion> data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

// The members are spelled like the table names, without the "spec_" of the one-table answers, and
// sit directly beside the ResPacketBase members rather than inside a `data` record.
struct ResPacketGetSpecData_All : ResPacketBase {
    std::vector<PacketSpecOption> option;
    std::vector<PacketSpecExp> exp;
    std::vector<PacketSpecItem> item;
    std::vector<PacketSpecPuzzle> puzzle;
    std::vector<PacketSpecSpinItem> spin;
    std::vector<PacketSpecRank> rank;
    std::vector<PacketSpecShopCoin> shop_coin;
    std::vector<PacketSpecShopItem> shop_item;
    std::vector<PacketSpecStarterPack> shop_starter;
    std::vector<PacketSpecMission> daily_mission;
    WIRE_FIELDS_OF(ResPacketBase, option, exp, item, puzzle, spin, rank, shop_coin, shop_item, shop_starter,
                   daily_mission)
};

// Read from a bare array, only the rows are filled: the wrapping object has no other member, so
// those of ResPacketBase keep their defaults.
struct ResPacketGetSpecData_Option : ResPacketBase {
    std::vector<PacketSpecOption> spec_option;
    WIRE_FIELDS_OF(ResPacketBase, spec_option)
};

struct ResPacketGetSpecData_Exp : ResPacketBase {
    std::vector<PacketSpecExp> spec_exp;
    WIRE_FIELDS_OF(ResPacketBase, spec_exp)
};

struct ResPacketGetSpecData_Item : ResPacketBase {
    std::vector<PacketSpecItem> spec_item;
    WIRE_FIELDS_OF(ResPacketBase, spec_item)
};

struct ResPacketGetSpecData_Puzzle : ResPacketBase {
    std::vector<PacketSpecPuzzle> spec_puzzle;
    WIRE_FIELDS_OF(ResPacketBase, spec_puzzle)
};

// The rows are single slots in one flat list; SpecData holds them gathered into a wheel per tier.
struct ResPacketGetSpecData_Spin : ResPacketBase {
    std::vector<PacketSpecSpinItem> spec_spin;
    WIRE_FIELDS_OF(ResPacketBase, spec_spin)
};

struct ResPacketGetSpecData_Rank : ResPacketBase {
    std::vector<PacketSpecRank> spec_rank;
    WIRE_FIELDS_OF(ResPacketBase, spec_rank)
};

struct ResPacketGetSpecData_ShopCoin : ResPacketBase {
    std::vector<PacketSpecShopCoin> spec_shop_coin;
    WIRE_FIELDS_OF(ResPacketBase, spec_shop_coin)
};

struct ResPacketGetSpecData_ShopItem : ResPacketBase {
    std::vector<PacketSpecShopItem> spec_shop_item;
    WIRE_FIELDS_OF(ResPacketBase, spec_shop_item)
};

struct ResPacketGetSpecData_StarterPack : ResPacketBase {
    std::vector<PacketSpecStarterPack> spec_shop_starter;
    WIRE_FIELDS_OF(ResPacketBase, spec_shop_starter)
};

struct ResPacketGetSpecData_Mission : ResPacketBase {
    std::vector<PacketSpecMission> spec_daily_mission;
    WIRE_FIELDS_OF(ResPacketBase, spec_daily_mission)
};
