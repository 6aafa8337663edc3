#pragma once
// A reward triple as every reward list carries it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "protocol/WireNumbers.h"

namespace server::rules {

struct Reward {
    int type = 0;   // protocol::RewardType
    int index = 0;  // the power-up id for a power-up
    std::int64_t amount = 0;
    bool operator==(const Reward&) const = default;
};

// Options write reward lists as "type:index:amount" entries separated by ';' ("2:0:300;4:0:1").
// Malformed entries, unknown types and non-positive amounts are left out.
std::vector<Reward> ParseRewards(std::string_view text);

}  // namespace server::rules
