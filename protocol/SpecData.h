#pragma once
// The design tables as the client caches them (the "SpecData" preference) and looks them up.
// Most rows are kept exactly as they arrive; the spin rows are gathered into one wheel per tier.
#include "protocol/SpecTableRows.h"
#include "protocol/WireFields.h"

#include <optional>
#include <vector>

using SpecDataVersion = PacketSpecDataVersion;
using SpecOption = PacketSpecOption;
using SpecItem = PacketSpecItem;
using SpecPuzzle = PacketSpecPuzzle;
using SpecRank = PacketSpecRank;
using SpecShopCoin = PacketSpecShopCoin;
using SpecShopItem = PacketSpecShopItem;
using SpecStarterPack = PacketSpecStarterPack;
using SpecMission = PacketSpecMission;

// One slot of a wheel.
struct SpecSpinItem {
    int sid = 0;
    int spin_no = 0;
    int reward_type = 0;
    int reward_index = 0;
    int reward_amount = 0;
    WIRE_FIELDS(sid, spin_no, reward_type, reward_index, reward_amount)
};

// One wheel: slot k at position k - 1.
struct SpecSpin {
    int spin_type = 0;
    int spin_tier = 0;
    int spin_price = 0;
    std::vector<SpecSpinItem> items;
    WIRE_FIELDS(spin_type, spin_tier, spin_price, items)
};

struct SpecData {
    std::vector<SpecDataVersion> specDataVersion;
    std::vector<SpecOption> specOption;
    std::vector<SpecItem> specItem;
    std::vector<SpecPuzzle> specPuzzle;
    std::vector<std::optional<SpecSpin>> specSpin;  // entry t: the wheel of tier t; none above the highest
    std::vector<int> specExp;                       // entry k - 1: total experience of level k
    std::vector<SpecRank> specRank;
    std::vector<SpecShopCoin> specShopCoin;
    std::vector<SpecShopItem> specShopItem;
    std::vector<SpecStarterPack> specStarterPack;
    std::vector<SpecMission> specMission;
    WIRE_FIELDS(specDataVersion, specOption, specItem, specPuzzle, specSpin, specExp, specRank, specShopCoin,
                specShopItem, specStarterPack, specMission)
};
