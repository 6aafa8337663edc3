/*
 * Runs one series of audio calls against SdlAudio without a usable driver, SdlAudio on SDL's dummy
 * driver, and NullAudio. Each test writes a short WAV into a temporary directory, loads it for a
 * clip id and hands that id to PlayEverything, which asserts nothing and just has to return.
 * SDL_AUDIODRIVER selects the driver, so it is set before the SdlAudio object is built.
 */
#include "platform/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "platform/sdl/NullAudio.h"
#include "tests/kit/TempDir.h"

namespace platform {
namespace {

// A tenth of a second of 16-bit mono silence.
std::string WriteWav(const std::filesystem::path& path) {
    const std::uint32_t rate = 22050, samples = rate / 10, dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 2205 samples make 4410 data bytes, so 4446
    // goes here.
    u32(36 + dataBytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(dataBytes);
    out << std::string(dataBytes, '\0');
    return path.string();
}

void PlayEverything(engine::AudioDevice& audio, int clip) {
    for (int i = 0; i < SdlAudio::effectChannels + 4; ++i)
        audio.PlayEffect(clip, 0.5f);  // more than there are channels
    audio.PlayMusic(clip, true, 0.8f);
    audio.SetMusicVolume(0.2f);
    audio.PlayMusic(clip, false, 1.5f);
    audio.StopMusic();
    // An id that no load returned, then the -1 of a failed load: both calls must be harmless.
    audio.PlayEffect(12345, 1.f);
    audio.PlayMusic(-1, true, 1.f);
}

TEST(SdlAudio, WithoutADeviceItStaysSilentAndKeepsWorking) {
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    testkit::TempDir dir;
    SdlAudio audio;
    EXPECT_TRUE(audio.Silent());
    int clip = audio.LoadClip(WriteWav(dir.Path() / "ball_12.wav"));
    // Being silent does not change the ids: a file that exists still gets one and a missing file
    // still gives -1.
    EXPECT_GE(clip, 0);
    EXPECT_EQ(audio.LoadClip((dir.Path() / "missing.wav").string()), -1);
    PlayEverything(audio, clip);
}

TEST(SdlAudio, PlaysClipsOnADevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testkit::TempDir dir;
    SdlAudio audio;
    ASSERT_FALSE(audio.Silent());
    int clip = audio.LoadClip(WriteWav(dir.Path() / "ready.wav"));
    ASSERT_GE(clip, 0);
    EXPECT_EQ(audio.LoadClip((dir.Path() / "missing.wav").string()), -1);
    std::ofstream(dir.Path() / "noise.wav") << "not a sound";
    EXPECT_EQ(audio.LoadClip((dir.Path() / "noise.wav").string()), -1);
    PlayEverything(audio, clip);
}

TEST(NullAudio, GivesIdsForClipsThatExist) {
    testkit::TempDir dir;
    NullAudio audio;
    EXPECT_EQ(audio.LoadClip(WriteWav(dir.Path() / "go.wav")), 0);
    EXPECT_EQ(audio.LoadClip((dir.Path() / "missing.wav").string()), -1);
    PlayEverything(audio, 0);
}

}  // namespace
}  // namespace platform
