#pragma once
// A pick by weight: the wheel's prize, the power-up a bundle or a chest gives.
#include <cstdint>
#include <vector>

#include "server/rules/Random.h"

namespace server::rules {

// Index of the drawn weight; each index wins with weight / total. Negative weights count as 0.
// With no positive weight the first index is returned (and -1 for an empty list).
int DrawWeighted(const std::vector<std::int64_t>& weights, Random& rng);

}  // namespace server::rules
