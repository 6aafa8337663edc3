#pragma once
#include <string>

#include "engine/AudioDevice.h"
#include "engine/Component.h"

namespace engine {

// Plays one clip through the device it is given: an effect (fire and forget) or the music
// (one at a time; looping is the music's). Without a device or a clip it stays silent.
class AudioSource final : public Component {
public:
    enum class Kind { Effect, Music };

    explicit AudioSource(AudioDevice* device = nullptr) : _device(device) {}

    Kind kind = Kind::Effect;
    bool loop = false;
    bool playOnEnable = false;

    void SetDevice(AudioDevice* device) { _device = device; }
    void SetClip(int clip) { _clip = clip; }
    // Loads through the device; false when it cannot be read (the source then stays silent).
    bool LoadClip(const std::string& path);
    int Clip() const { return _clip; }

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);

    void Play();
    // An effect over whatever plays, at volume x volumeScale.
    void PlayOneShot(int clip, float volumeScale = 1);
    void Stop();
    bool IsPlayingMusic() const { return _playingMusic; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float EffectiveVolume() const { return _mute ? 0.0f : _volume; }

    AudioDevice* _device;
    int _clip = -1;
    float _volume = 1;
    bool _mute = false;
    bool _playingMusic = false;
};

}  // namespace engine
