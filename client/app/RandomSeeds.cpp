/*
 * Turns one optional seed, or system entropy, into a 64-bit seed for the engine and a 32-bit one
 * for the rules.
 */
#include "client/app/RandomSeeds.h"

#include <random>

#include "client/core/rules/generators/SeededRandomSource.h"
#include "engine/base/Random.h"

void RandomSeeds::Seed(std::optional<std::uint64_t> seed) {
    std::uint64_t engineSeed = 0, rulesSeed = 0;
    if (seed) {
        // Two different streams from one seed, so the sources never draw in lockstep.
        engineSeed = *seed;
        rulesSeed = *seed ^ 0xA5A5A5A5A5A5A5A5ull;
    } else {
        std::random_device device;
        // The device gives 32 bits a draw, so two draws fill one seed.
        engineSeed = (std::uint64_t{device()} << 32) ^ device();
        rulesSeed = (std::uint64_t{device()} << 32) ^ device();
    }
    engine::Random::Shared().Seed(engineSeed);
    // Folds the upper half into the lower, so all 64 bits influence the result.
    Tarsel::Code::Infrastructure::Generators::SeededRandomSource::Shared().Seed(
        static_cast<std::uint32_t>(rulesSeed ^ (rulesSeed >> 32)));
}
