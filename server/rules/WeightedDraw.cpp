/*
 * Draws a point below the total weight and walks the list, subtracting weights until the point
 * goes negative.
 */
#include "server/rules/WeightedDraw.h"

#include <algorithm>

namespace server::rules {

int DrawWeighted(const std::vector<std::int64_t>& weights, Random& rng) {
    if (weights.empty()) return -1;
    std::int64_t total = 0;
    for (auto w : weights) total += std::max<std::int64_t>(0, w);
    if (total <= 0) return 0;
    // Weights 2, 0, 3 give r from 0 to 4: 0 and 1 pick index 0, the rest index 2.
    std::int64_t r = UniformInt(rng, 0, total - 1);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        r -= std::max<std::int64_t>(0, weights[i]);
        if (r < 0) return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

}  // namespace server::rules
