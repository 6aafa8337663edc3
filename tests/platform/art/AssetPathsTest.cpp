/*
 * Checks where the program looks for art, sounds and fonts, and what a scan of those folders
 * finds. The path tests work through environment variables, which belong to the whole process, so
 * their state is set before the defaults are asked for. The manifest test builds a small tree in a
 * temp folder and looks its contents up by folder and name.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/art/AssetManifest.h"
#include "platform/art/AssetPaths.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/WriteFile.h"

using platform::AssetManifest;
using platform::AssetPaths;

using testkit::TempDir;
using testkit::WriteFile;

TEST(AssetPaths, DefaultsPointAtTheArtAndTheInstalledFonts) {
    unsetenv("BINGO_ART_DIR");
    unsetenv("BINGO_SOUND_DIR");
    const auto paths = AssetPaths::Default();
    EXPECT_TRUE(std::filesystem::exists(paths.artDir / "coin.svg")) << paths.artDir;
    EXPECT_EQ(paths.soundDir.filename(), "sound");
    for (const auto& font : {paths.titleFont, paths.textFont, paths.textBoldFont})
        EXPECT_TRUE(std::filesystem::exists(font)) << font;
}

TEST(AssetPaths, EnvironmentReplacesTheBuiltInFolders) {
    setenv("BINGO_ART_DIR", "/tmp/other-art", 1);
    setenv("BINGO_SOUND_DIR", "/tmp/other-sound", 1);
    const auto paths = AssetPaths::Default();
    // Cleared as soon as the paths are read, so the overrides cannot reach tests that run later in
    // the same process.
    unsetenv("BINGO_ART_DIR");
    unsetenv("BINGO_SOUND_DIR");
    EXPECT_EQ(paths.artDir, "/tmp/other-art");
    EXPECT_EQ(paths.soundDir, "/tmp/other-sound");
}

TEST(AssetManifest, ListsWhatTheFoldersHold) {
    TempDir dir;
    WriteFile(dir.Path() / "art/coin.svg", "<svg/>");
    WriteFile(dir.Path() / "art/readme.txt", "");
    // Empty files are enough, because the scan lists clips without needing valid sound in them.
    WriteFile(dir.Path() / "sound/Sfx/bt_common_touch.wav", "");
    WriteFile(dir.Path() / "sound/Bgm/bt_lobby_bgm.wav", "");
    WriteFile(dir.Path() / "sound/BingoVoice/Man/bt_voice_m_07.wav", "");
    AssetPaths paths;
    paths.artDir = dir.Path() / "art";
    paths.soundDir = dir.Path() / "sound";
    const auto manifest = AssetManifest::Scan(paths);
    EXPECT_TRUE(manifest.HasSprite("coin"));
    EXPECT_FALSE(manifest.HasSprite("readme"));
    EXPECT_EQ(manifest.Sprites().size(), 1u);
    EXPECT_EQ(manifest.FindClip(AssetManifest::kSfxFolder, "bt_common_touch"),
              dir.Path() / "sound/Sfx/bt_common_touch.wav");
    // The clip exists, but under Bgm: a lookup must stay in the folder it was given. A miss is an
    // empty path.
    EXPECT_TRUE(manifest.FindClip(AssetManifest::kSfxFolder, "bt_lobby_bgm").empty());
    EXPECT_FALSE(manifest.FindClip(AssetManifest::kBgmFolder, "bt_lobby_bgm").empty());
    EXPECT_FALSE(manifest.FindClip(AssetManifest::kManVoiceFolder, "bt_voice_m_07").empty());
    // An unknown folder gives an empty list and no error.
    EXPECT_TRUE(manifest.Clips("Nowhere").empty());
}
