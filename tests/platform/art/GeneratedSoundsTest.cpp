/*
 * Checks the generated sound files: a clip asked for by name must exist and be a readable 16-bit
 * mono WAV of sensible length. The tests scan the sound folder into a manifest and pass names to
 * one shared check. For effects and voices the number of clips is compared too, so a stray file
 * fails as well as a missing one.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/art/AssetManifest.h"
#include "tests/kit/WavFile.h"

using platform::AssetManifest;

namespace {

// The folder comes from a macro that has to be defined when this is compiled. The art folder keeps
// its default, since only clips are looked up.
AssetManifest BuiltSounds() {
    platform::AssetPaths paths;
    paths.soundDir = BINGO_TEST_SOUND_DIR;
    return AssetManifest::Scan(paths);
}

// A failed ASSERT returns from this helper only, so the caller's loop goes on and one run can name
// several missing clips.
void ExpectPlayableClip(const AssetManifest& manifest, std::string_view folder, const std::string& name) {
    const auto file = manifest.FindClip(folder, name);
    ASSERT_FALSE(file.empty()) << std::string(folder) << "/" << name << " was not generated";
    const auto wav = WavFile::Read(file);
    ASSERT_TRUE(wav.valid) << file << ": " << wav.problem;
    EXPECT_EQ(wav.bitsPerSample, 16) << file;
    EXPECT_EQ(wav.channels, 1) << file;
    // A clip with a good header but no samples would last zero seconds and fail here.
    EXPECT_GT(wav.Seconds(), 0.05) << file;
    EXPECT_LT(wav.Seconds(), 30.0) << file;
}

}  // namespace

// The effects by the names the game plays them by.
TEST(GeneratedSounds, EveryEffectIsThere) {
    const auto manifest = BuiltSounds();
    for (const char* name :
         {"bt_common_reward",         "bt_common_reward_coin", "bt_common_touch",         "bt_ingame_bingo_1",
          "bt_ingame_bingo_2",        "bt_ingame_bingo_3",     "bt_ingame_bingo_4",       "bt_ingame_bingo_5",
          "bt_ingame_gauge_on",       "bt_ingame_item",        "bt_ingame_item_setting",  "bt_ingame_left_count",
          "bt_ingame_left_count_end", "bt_ingame_load",        "bt_ingame_marking",       "bt_ingame_marking_miss",
          "bt_result_count_end",      "bt_result_count_loop",  "bt_result_count_point_1", "bt_result_count_point_2",
          "bt_result_count_start",    "bt_result_popup",       "bt_result_puzzle_get",    "bt_result_ranking_up",
          "bt_spin_1_start",          "bt_spin_2_pin",         "bt_spin_3_reward",        "bt_spin_load"})
        ExpectPlayableClip(manifest, AssetManifest::kSfxFolder, name);
    EXPECT_EQ(manifest.Clips(AssetManifest::kSfxFolder).size(), 28u);
}

TEST(GeneratedSounds, BothMusicTracksAreThere) {
    const auto manifest = BuiltSounds();
    for (const char* name : {"bt_ingame_bgm", "bt_lobby_bgm"})
        ExpectPlayableClip(manifest, AssetManifest::kBgmFolder, name);
}

// Ball 7 is "bt_voice_m_07"; the opening calls are "_ready" and "_go".
TEST(GeneratedSounds, EveryBallCallAndTheOpeningCallsAreThere) {
    const auto manifest = BuiltSounds();
    for (int ball = 1; ball <= 75; ++ball) {
        char name[32];
        // The number is padded to two digits, so 7 gives "07" and 75 stays "75". The name takes 13
        // characters, well within the buffer.
        std::snprintf(name, sizeof name, "bt_voice_m_%02d", ball);
        ExpectPlayableClip(manifest, AssetManifest::kManVoiceFolder, name);
    }
    ExpectPlayableClip(manifest, AssetManifest::kManVoiceFolder, "bt_voice_m_ready");
    ExpectPlayableClip(manifest, AssetManifest::kManVoiceFolder, "bt_voice_m_go");
    // 75 balls and two opening calls.
    EXPECT_EQ(manifest.Clips(AssetManifest::kManVoiceFolder).size(), 77u);
}
