#pragma once
#include <string>

namespace engine {

// Plays clips by id; a back end without a device stays silent and never fails.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Returns a clip id, or -1 when the file cannot be read (the caller logs it).
    virtual int LoadClip(const std::string& path) = 0;
    virtual void PlayEffect(int clip, float volume) = 0;
    virtual void PlayMusic(int clip, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

}  // namespace engine
