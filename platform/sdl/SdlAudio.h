#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"

struct Mix_Chunk;

namespace platform {

// SDL_mixer playback: effects on a pool of channels, music looping on a channel of its own.
// With no usable device it stays silent: one log line at start, never an error after.
class SdlAudio final : public engine::AudioDevice {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Silent() const { return !_open; }

    int LoadClip(const std::string& path) override;
    void PlayEffect(int clip, float volume) override;
    void PlayMusic(int clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;

    static constexpr int effectChannels = 16;

private:
    // Opens the device; on failure says why in `failure`.
    static bool Open(std::string& failure);

    Mix_Chunk* Clip(int clip) const;

    bool _open = false;
    std::vector<Mix_Chunk*> _clips;  // null for clips kept only by id while silent
};

}  // namespace platform
