/*
 * Checks what an AudioSource asks of its AudioDevice. The fake device writes play, stop and volume
 * calls into a text log, and the tests compare the whole log, so an extra call or a wrong order
 * fails as well as a missing one.
 */
#include "UiFixture.h"

#include "engine/AudioDevice.h"
#include "engine/fx/AudioSource.h"

namespace engine::test {
namespace {

class FakeDevice final : public AudioDevice {
public:
    // One path fails with -1; any other gives clip 7, which sets a loaded clip apart from the ids
    // the tests pass by hand.
    int LoadClip(const std::string& path) override { return path == "missing.ogg" ? -1 : 7; }
    void PlayEffect(int clip, float volume) override {
        log.push_back("effect " + std::to_string(clip) + " " + Num(volume));
    }
    void PlayMusic(int clip, bool loop, float volume) override {
        log.push_back("music " + std::to_string(clip) + (loop ? " loop " : " once ") + Num(volume));
    }
    void StopMusic() override { log.push_back("stop"); }
    void SetMusicVolume(float volume) override { log.push_back("volume " + Num(volume)); }
    // Volumes are logged as whole percents; adding 0.5 before the cut rounds to the nearest one
    // for values of zero or more.
    static std::string Num(float v) { return std::to_string(static_cast<int>(v * 100 + 0.5f)); }
    std::vector<std::string> log;
};

class AudioSources : public UiTest {
protected:
    FakeDevice device;
    GameObject& holder = engine.ActiveScene().CreateObject("Sound");
    AudioSource& source = holder.AddComponent<AudioSource>(&device);
    using Log = std::vector<std::string>;
};

TEST_F(AudioSources, PlaysEffectsAtItsVolumeUnlessMuted) {
    ASSERT_TRUE(source.LoadClip("touch.ogg"));
    source.SetVolume(0.5f);
    source.Play();
    // The one-shot volume is multiplied by the source's: 0.5 * 0.5 gives 25.
    source.PlayOneShot(3, 0.5f);
    source.SetMute(true);
    source.Play();
    source.PlayOneShot(3);
    EXPECT_EQ(device.log, (Log{"effect 7 50", "effect 3 25"}));
}

TEST_F(AudioSources, MusicLoopsFollowsVolumeAndStopsWithItsObject) {
    source.kind = AudioSource::Kind::Music;
    source.loop = true;
    source.SetClip(4);
    source.Play();
    source.SetVolume(0.8f);
    // Mute keeps the music running at volume 0, so unmuting restores 0.8 without a new play call.
    source.SetMute(true);
    source.SetMute(false);
    holder.SetActive(false);
    EXPECT_EQ(device.log, (Log{"music 4 loop 100", "volume 80", "volume 0", "volume 80", "stop"}));
    EXPECT_FALSE(source.IsPlayingMusic());
}

TEST_F(AudioSources, StaysSilentWithoutAClipOrADevice) {
    EXPECT_FALSE(source.LoadClip("missing.ogg"));
    source.Play();
    auto& loose = holder.AddChild("Loose").AddComponent<AudioSource>();
    loose.SetClip(1);
    loose.Play();
    loose.Stop();
    EXPECT_TRUE(device.log.empty());
}

TEST_F(AudioSources, PlaysOnEnableWhenAsked) {
    auto& other = holder.AddChild("Jingle");
    // The object is inactive while the source is set up, so it is enabled only once the clip and
    // playOnEnable are in place.
    other.SetActive(false);
    auto& jingle = other.AddComponent<AudioSource>(&device);
    jingle.SetClip(2);
    jingle.playOnEnable = true;
    other.SetActive(true);
    EXPECT_EQ(device.log, (Log{"effect 2 100"}));
}

}  // namespace
}  // namespace engine::test
