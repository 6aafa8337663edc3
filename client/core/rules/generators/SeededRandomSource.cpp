/*
 * Turns one Mersenne Twister engine into bounded draws; equal seeds and equal calls repeat the
 * same sequence.
 */
#include "client/core/rules/generators/SeededRandomSource.h"

namespace Tarsel::Code::Infrastructure::Generators {

int SeededRandomSource::Range(int minInclusive, int maxExclusive) {
    // An empty range returns early and leaves the engine's sequence untouched.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The standard distribution includes both ends, hence the minus one: Range(0, 5) gives 0 to 4.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(_engine);
}

float SeededRandomSource::Range(float min, float max) {
    if (max <= min) return min;
    // Closed range: the upper end is reachable, as the match's countdown draws expect.
    float unit = static_cast<float>(_engine() - std::mt19937::min()) /
                 static_cast<float>(std::mt19937::max() - std::mt19937::min());
    return min + (max - min) * unit;
}

SeededRandomSource& SeededRandomSource::Shared() {
    // Built and seeded on the first call, then shared by all callers.
    static SeededRandomSource shared{std::random_device{}()};
    return shared;
}

}  // namespace Tarsel::Code::Infrastructure::Generators
