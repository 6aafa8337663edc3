/*
 * Turns play requests into calls on the audio device, as music or as an effect, with volume and
 * mute applied. _playingMusic marks that this source started music, and later volume, mute and
 * stop calls reach the device only while it is set.
 */
#include "engine/fx/AudioSource.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"

namespace engine {

bool AudioSource::LoadClip(const std::string& path) {
    // A failed load, or a missing device, also drops the clip held before.
    _clip = _device ? _device->LoadClip(path) : -1;
    if (_clip < 0) spdlog::warn("{}: cannot load clip {}", GetGameObject().Path(), path);
    return _clip >= 0;
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_playingMusic && _device) _device->SetMusicVolume(EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_playingMusic && _device) _device->SetMusicVolume(EffectiveVolume());
}

void AudioSource::Play() {
    if (!_device || _clip < 0) return;
    if (kind == Kind::Music) {
        // Muted music still starts, at volume 0, so unmuting makes it heard; a muted effect is
        // dropped for good.
        _device->PlayMusic(_clip, loop, EffectiveVolume());
        _playingMusic = true;
    } else if (!_mute) {
        _device->PlayEffect(_clip, _volume);
    }
}

void AudioSource::PlayOneShot(int clip, float volumeScale) {
    if (!_device || clip < 0 || _mute) return;
    _device->PlayEffect(clip, std::clamp(_volume * volumeScale, 0.0f, 1.0f));
}

void AudioSource::Stop() {
    if (_playingMusic && _device) _device->StopMusic();
    _playingMusic = false;
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

// A source that goes away takes its music with it.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
