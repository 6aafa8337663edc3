/*
 * Checks the WAV writer and the recipes behind the game's sounds. The writer tests save samples to
 * a temporary folder and read them back, comparing header, length and values. The recipe tests
 * render clips in memory and look for silence, broken samples, a cut-off ending or a seam in a
 * loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/kit/TempDir.h"
#include "tests/kit/WavFile.h"
#include "tools/synth/Recipes.h"
#include "tools/synth/Wav.h"

using testkit::TempDir;

TEST(SynthWav, HeaderAndLengthMatchTheSamples) {
    TempDir dir;
    // The same file name is used each time, so 12345 samples after 44100 also shows that nothing
    // of a longer old file is left behind.
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{44100}, std::size_t{12345}}) {
        SCOPED_TRACE(count);
        std::vector<float> samples(count, 0.25f);
        const auto file = dir.Path() / "clip.wav";
        ASSERT_TRUE(synth::WriteWav(file, samples, synth::kSampleRate));
        EXPECT_EQ(std::filesystem::file_size(file), 44 + 2 * count);
        const auto wav = WavFile::Read(file);
        ASSERT_TRUE(wav.valid) << wav.problem;
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.sampleRate, synth::kSampleRate);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_EQ(wav.samples.size(), count);
        EXPECT_DOUBLE_EQ(wav.Seconds(), static_cast<double>(count) / synth::kSampleRate);
        if (count) {
            // 0.25 x 32767 is 8191.75, rounded to 8192.
            EXPECT_EQ(wav.samples[0], 8192);
        }
    }
}

TEST(SynthWav, ClipsOutOfRangeSamplesInsteadOfWrapping) {
    TempDir dir;
    const auto file = dir.Path() / "loud.wav";
    ASSERT_TRUE(synth::WriteWav(file, {2.0f, -3.0f, 1.0f, -1.0f}, synth::kSampleRate));
    const auto wav = WavFile::Read(file);
    ASSERT_TRUE(wav.valid);
    // Full scale is symmetric: 1 gives 32767 and -1 gives -32767, so -32768 is not used even for
    // clipped input.
    EXPECT_EQ(wav.samples, (std::vector<std::int16_t>{32767, -32767, 32767, -32767}));
}

TEST(SynthWav, UnwritablePathFails) {
    EXPECT_FALSE(synth::WriteWav("/nonexistent-dir/clip.wav", {0.0f}, synth::kSampleRate));
}

TEST(SynthRecipes, EveryClipIsAudibleDeterministicAndInRange) {
    for (const auto& recipe : synth::Recipes()) {
        SCOPED_TRACE(std::string(recipe.name));
        // The track is kept in a variable because its samples are read by reference; the second
        // render is copied out before its track goes away.
        const auto track = recipe.make();
        const auto& first = track.Samples();
        const auto second = recipe.make().Samples();
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == second) << "two renders differ";
        float peak = 0;
        for (float s : first) {
            // std::max would pass over a NaN, since comparisons with it are false, so the peak
            // alone could not reveal one.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        // A one-shot clip that is cut off mid-note ends in a click.
        if (!track.Loops()) {
            // One millisecond of samples, far less than the shortest clip, so the subtraction
            // below cannot go under zero.
            const std::size_t lastMs = synth::kSampleRate / 1000;
            for (std::size_t i = first.size() - lastMs; i < first.size(); ++i)
                ASSERT_LT(std::abs(first[i]), 0.02f) << "sample " << i;
        }
    }
}

struct LengthCase {
    const char* clip;
    double seconds;
    friend void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.clip; }
};

class SynthLengths : public testing::TestWithParam<LengthCase> {};

// Music beds are a whole number of bars, and the tally tick loops every half second.
TEST_P(SynthLengths, LoopsLastWholeBars) {
    const auto& c = GetParam();
    const auto* recipe = synth::FindRecipe(c.clip);
    ASSERT_NE(recipe, nullptr);
    const auto samples = recipe->make().Samples();
    // One sample of slack, because a length in seconds need not be a whole number of samples.
    EXPECT_NEAR(static_cast<double>(samples.size()) / synth::kSampleRate, c.seconds, 1.0 / synth::kSampleRate);
    // Wrapped tails make the end flow into the start: no jump larger than inside the clip.
    float largestStep = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
    EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
}

INSTANTIATE_TEST_SUITE_P(Loops, SynthLengths,
                         testing::Values(LengthCase{"bt_ingame_bgm", 8 * 4 * 60.0 / 132},
                                         LengthCase{"bt_lobby_bgm", 8 * 4 * 60.0 / 100},
                                         LengthCase{"bt_result_count_loop", 0.5}),
                         [](const auto& info) { return std::string(info.param.clip); });

TEST(SynthRecipes, UnknownNameHasNoRecipe) { EXPECT_EQ(synth::FindRecipe("bt_no_such_clip"), nullptr); }
