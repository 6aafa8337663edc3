/*
 * Plays effects, voices and music through the sound manager on a device that only records, then
 * compares the recorded names. The fixture writes short silent wave files into a temporary
 * directory, scans them into a manifest and passes that to Setup with the device. Loading gives
 * each clip a number, and the device turns that number back into a file name when the clip is
 * played. The switches are asked for through a callback, so a test can change them between two
 * calls.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

#include "UiTestKit.h"
#include "client/core/rules/SoundPlayer.h"
#include "client/ui/SFXList.h"
#include "tests/kit/LogCapture.h"
#include "tests/kit/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Remembers what it was asked to play, by clip file name.
class RecordingAudio final : public engine::AudioDevice {
public:
    // The returned handle is the clip's index in names, which the play calls use to look the name
    // up. Entries must therefore never be removed or reordered.
    int LoadClip(const std::string& path) override {
        names.push_back(fs::path(path).stem().string());
        return static_cast<int>(names.size()) - 1;
    }
    void PlayEffect(int clip, float) override { effects.push_back(names[clip]); }
    // Starts and stops go into one list, so a test can check their order as well as their number.
    void PlayMusic(int clip, bool loop, float) override { music.push_back(names[clip] + (loop ? " loop" : "")); }
    void StopMusic() override { music.push_back("stop"); }
    void SetMusicVolume(float) override {}

    std::vector<std::string> names, effects, music;
};

// A mono 16-bit wave of the given length.
void WriteWave(const fs::path& path, float seconds) {
    fs::create_directories(path.parent_path());
    // Two bytes for each sample: 0.1 s at 8000 Hz is 800 samples, or 1600 bytes.
    const std::uint32_t rate = 8000, bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the integers in the machine's own byte order. The wave format wants little-endian, so
    // this relies on such a machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 of them
    // count, plus the samples.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // The format block: its length of 16, PCM, one channel, the sample rate, bytes per second,
    // bytes per sample frame and bits per sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    out << std::string(bytes, '\0');
}

// First base, so the device and its clips outlive the engine whose players hold them.
struct DeviceHolder {
    RecordingAudio audio;
    testkit::TempDir dir{"sound-test"};
};

class Sound : public DeviceHolder, public uitest::UiServices {
protected:
    Sound() {
        // The files must exist before the Scan below, which builds the manifest from the
        // directory.
        WriteWave(dir.Path() / "Sfx" / "bt_common_touch.wav", 0.1f);
        WriteWave(dir.Path() / "Sfx" / "bt_result_count_loop.wav", 0.5f);
        WriteWave(dir.Path() / "Bgm" / "bt_lobby_bgm.wav", 1);
        WriteWave(dir.Path() / "Bgm" / "bt_ingame_bgm.wav", 1);
        for (const char* v : {"bt_voice_m_05", "bt_voice_m_75", "bt_voice_m_go", "bt_voice_m_ready"})
            WriteWave(dir.Path() / "BingoVoice" / "Man" / (std::string(v) + ".wav"), 0.2f);
        platform::AssetPaths paths;
        paths.soundDir = dir.Path();
        sound = &SoundManager::Instance();
        sound->Setup(audio, platform::AssetManifest::Scan(paths));
        // Returns the current switches at each call, so a change made in a test counts from the
        // next sound on.
        sound->switches = [this] { return switches; };
    }
    SoundSwitches switches;
    SoundManager* sound = nullptr;
};

TEST_F(Sound, EveryClipOfTheBuildIsLoadedByName) {
    // Only the two files under Sfx count here. Music and voices are not part of this list.
    EXPECT_EQ(SFXList::Instance().clips.Count(), 2u);
    ASSERT_NE(SFXList::Instance().GetSFX("bt_common_touch"), nullptr);
    EXPECT_NEAR(SFXList::Instance().GetSFX("bt_common_touch")->seconds, 0.1f, 0.001f);
    EXPECT_EQ(SFXList::Instance().GetSFX("bt_spin_load"), nullptr);
}

TEST_F(Sound, EffectsAndVoicesFollowTheirSwitches) {
    sound->PlaySFX(Sfx_Name::bt_common_touch);
    sound->PlayVoice(5);
    switches.isSFXOn = false;
    sound->PlaySFX(Sfx_Name::bt_common_touch);
    // Voices have a switch of their own: ball 75 is heard with effects off. The "ready" call
    // further down stays silent with voices off, and the last effect plays although voices are
    // still off.
    sound->PlayVoice(75);
    switches.isVoiceOn = false;
    sound->PlayVoice(-1);
    switches.isSFXOn = true;
    sound->PlaySFX(Sfx_Name::bt_common_touch);
    EXPECT_EQ(audio.effects,
              (std::vector<std::string>{"bt_common_touch", "bt_voice_m_05", "bt_voice_m_75", "bt_common_touch"}));
}

struct VoiceCase {
    int index;
    const char* clip;
};

TEST_F(Sound, BallNumbersNameTheirClipsWithTwoDigits) {
    // 1 to 75 are balls padded to two digits, 0 is "go" and -1 is "ready". Numbers outside that
    // range give an empty name, and PlayVoice then plays nothing.
    for (auto c : {VoiceCase{5, "bt_voice_m_05"}, VoiceCase{75, "bt_voice_m_75"}, VoiceCase{0, "bt_voice_m_go"},
                   VoiceCase{-1, "bt_voice_m_ready"}, VoiceCase{76, ""}, VoiceCase{-2, ""}})
        EXPECT_EQ(sound->VoiceClipName(c.index), c.clip) << c.index;
    sound->PlayVoice(76);
    EXPECT_TRUE(audio.effects.empty());
}

TEST_F(Sound, AskingForTheMusicAlreadyPlayingDoesNotRestartIt) {
    sound->PlayBgm(Bgm_Name::bt_lobby_bgm);
    sound->PlayBgm(Bgm_Name::bt_lobby_bgm);
    EXPECT_EQ(audio.music, (std::vector<std::string>{"bt_lobby_bgm loop"}));
    // Changing the track sends only the new PlayMusic to the device, with no stop in between.
    sound->PlayBgm(Bgm_Name::bt_ingame_bgm);
    sound->StopBgm();
    sound->PlayBgm(Bgm_Name::bt_ingame_bgm);  // same clip, not playing: starts again
    EXPECT_EQ(audio.music,
              (std::vector<std::string>{"bt_lobby_bgm loop", "bt_ingame_bgm loop", "stop", "bt_ingame_bgm loop"}));
}

TEST_F(Sound, WithMusicOffPlayBgmOnlyChangesTheClip) {
    switches.isMusicOn = false;
    sound->PlayBgm(Bgm_Name::bt_lobby_bgm);
    EXPECT_TRUE(audio.music.empty());
    // The switch is still off here, and the clip chosen earlier plays all the same: RestartBgm
    // does not ask the switch, so its caller has to.
    sound->RestartBgm();  // the settings screen switching music back on
    EXPECT_EQ(audio.music, (std::vector<std::string>{"bt_lobby_bgm loop"}));
}

TEST_F(Sound, TheLoopingEffectRepeatsAtTheClipsLengthUntilStopped) {
    sound->PlayLoopSfx(Sfx_Name::bt_result_count_loop);
    // Ends between the third play at 1.0 s and a fourth at 1.5 s, so small differences in frame
    // timing do not change the count.
    engine.StepSeconds(1.1);
    EXPECT_EQ(audio.effects.size(), 3u);  // at 0, 0.5 and 1.0 s
    sound->StopLoopSFX();
    engine.StepSeconds(1);
    EXPECT_EQ(audio.effects.size(), 3u);
}

TEST_F(Sound, AMissingClipIsLoggedOnceAndSkipped) {
    testkit::LogCapture capture;
    // No file was written for this clip or for ball 7. Each missing name is logged once, however
    // often it is asked for.
    for (int i = 0; i < 3; ++i) sound->PlaySFX(Sfx_Name::bt_spin_load);
    sound->PlayVoice(7);
    sound->PlayVoice(7);
    EXPECT_TRUE(audio.effects.empty());
    EXPECT_EQ(capture.Count("no clip named bt_spin_load"), 1);
    EXPECT_EQ(capture.Count("no clip named bt_voice_m_07"), 1);
}

TEST_F(Sound, TheRulesCorePlaysThroughTheSoundManager) {
    // The rules code names clips by string and knows only SoundPlayer. Current() must already lead
    // to the sound manager once the fixture is set up.
    Tarsel::Code::Infrastructure::Core::SoundPlayer::Current().PlaySfx("bt_common_touch");
    Tarsel::Code::Infrastructure::Core::SoundPlayer::Current().PlayVoice(5);
    EXPECT_EQ(audio.effects, (std::vector<std::string>{"bt_common_touch", "bt_voice_m_05"}));
}

}  // namespace
