/*
 * Checks that seeding decides what the random sources give: two starts without a seed differ, and
 * two starts with the same seed repeat. FirstDraws puts six balls and then six plain numbers into
 * one list, so the two halves can be compared apart. A Seed call plays the part of a fresh start
 * and has to come before the draws it governs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/app/RandomSeeds.h"
#include "client/core/rules/generators/BingoBallGenerator.h"
#include "client/core/rules/generators/SeededRandomSource.h"
#include "client/core/scene/generators/EngineRandomSource.h"

namespace {

using namespace Tarsel::Code::Infrastructure;

// The first balls a fresh match calls, and the first draws of the rules' own source.
std::vector<int> FirstDraws() {
    Generators::EngineRandomSource engineSource;
    Generators::BingoBallGenerator balls(engineSource);
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(balls.GenerateRandomBingoBall().Number());
    for (int i = 0; i < 6; ++i) draws.push_back(Generators::SeededRandomSource::Shared().Range(0, 1000000));
    return draws;
}

TEST(RandomSeeds, EveryStartDrawsItsOwnBallsUnlessASeedIsGiven) {
    RandomSeeds::Seed(std::nullopt);
    auto first = FirstDraws();
    RandomSeeds::Seed(std::nullopt);
    auto second = FirstDraws();
    // Both halves differ: each shared source took fresh entropy.
    EXPECT_NE(std::vector<int>(first.begin(), first.begin() + 6), std::vector<int>(second.begin(), second.begin() + 6));
    EXPECT_NE(std::vector<int>(first.begin() + 6, first.end()), std::vector<int>(second.begin() + 6, second.end()));

    RandomSeeds::Seed(42);
    auto seeded = FirstDraws();
    RandomSeeds::Seed(std::nullopt);
    // These draws are thrown away: with an unseeded start in between, the match below can only
    // come from the seed.
    FirstDraws();
    RandomSeeds::Seed(42);
    EXPECT_EQ(FirstDraws(), seeded);
    RandomSeeds::Seed(43);
    EXPECT_NE(FirstDraws(), seeded);
}

}  // namespace
