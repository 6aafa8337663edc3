#pragma once
#include "engine/AudioDevice.h"

namespace platform {

// Headless audio: clips get ids as on a device (a missing file still gives -1), nothing plays.
class NullAudio final : public engine::AudioDevice {
public:
    int LoadClip(const std::string& path) override;
    void PlayEffect(int, float) override {}
    void PlayMusic(int, bool, float) override {}
    void StopMusic() override {}
    void SetMusicVolume(float) override {}

private:
    int _clips = 0;
};

}  // namespace platform
