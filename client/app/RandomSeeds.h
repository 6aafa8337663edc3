#pragma once
#include <cstdint>
#include <optional>

// Seeds the two shared random sources (the engine's and the rules core's) once at start: from
// the system's entropy, so every run calls its own balls, or from a given seed, so a run can be
// replayed (tests, autoplay, bug reports).
struct RandomSeeds {
    static void Seed(std::optional<std::uint64_t> seed);
};
