/*
 * Turns sound keys into clip names, finds the clips in the effect, music and voice lists and plays
 * them on three audio sources. Ball calls share the effect source, while music and the looping
 * effect have their own. Awake makes the sources and Setup then gives them the device and fills
 * the lists, so Setup has to come after Awake: a source that is still null is passed over and gets
 * no device.
 */
#include "client/ui/SoundManager.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "client/core/rules/SoundPlayer.h"
#include "client/ui/MusicList.h"
#include "client/ui/SFXList.h"
#include "client/ui/VoiceList.h"

using Tarsel::Code::Infrastructure::Core::SoundPlayer;

void SoundManager::Awake() {
    auto& object = GetGameObject();
    SFXAudioSource = &object.AddComponent<engine::AudioSource>();
    MusicAudioSource = &object.AddComponent<engine::AudioSource>();
    MusicAudioSource->kind = engine::AudioSource::Kind::Music;
    MusicAudioSource->loop = true;
    LoopSFXAudioSource = &object.AddComponent<engine::AudioSource>();
    if (Registered() == this) SoundPlayer::Set(this);
}

void SoundManager::OnDestroy() {
    // Clears the rules core's player just when it is still this one; a player set later stays in
    // place.
    if (&SoundPlayer::Current() == this) SoundPlayer::Set(nullptr);
}

void SoundManager::Setup(engine::AudioDevice& device, const platform::AssetManifest& manifest) {
    for (auto* source : {SFXAudioSource, MusicAudioSource, LoopSFXAudioSource})
        if (source) source->SetDevice(&device);
    SFXList::Instance().clips.Load(manifest, platform::AssetManifest::kSfxFolder, device);
    MusicList::Instance().clips.Load(manifest, platform::AssetManifest::kBgmFolder, device);
    VoiceList::Instance().clips.Load(manifest, platform::AssetManifest::kManVoiceFolder, device);
}

void SoundManager::LogMissing(std::string_view name) {
    // insert().second is true for a new name alone, which keeps a sound asked for again and again
    // from filling the log.
    if (_missing.insert(std::string(name)).second) spdlog::warn("sound: no clip named {}; it stays silent", name);
}

const ClipRegistry::Clip* SoundManager::Effect(std::string_view name) {
    const auto* clip = SFXList::Instance().GetSFX(name);
    if (!clip) LogMissing(name);
    return clip;
}

void SoundManager::PlaySFX(Sfx_Name key) { PlaySfx(NameOf(key)); }

void SoundManager::PlaySfx(std::string_view name) {
    if (!SFXAudioSource || !Switches().isSFXOn) return;
    if (const auto* clip = Effect(name)) SFXAudioSource->PlayOneShot(clip->id);
}

void SoundManager::PlayLoopSfx(Sfx_Name key) {
    if (!LoopSFXAudioSource || !Switches().isSFXOn) return;
    const auto* clip = Effect(NameOf(key));
    if (!clip) return;
    // Reached once the new clip is found, so a missing clip leaves the running loop as it was.
    // Without this the old repeats would go on beside the new ones.
    StopLoopSFX();
    LoopSFXAudioSource->SetClip(clip->id);
    LoopSFXAudioSource->Play();
    // The device plays effects once; the loop is the clip started again at each end.
    if (clip->seconds > 0)
        InvokeRepeating([this] { LoopSFXAudioSource->Play(); }, clip->seconds, clip->seconds, "loopSfx");
}

// Cancels the coming repeats; the pass already started is left to play out.
void SoundManager::StopLoopSFX() { CancelInvoke("loopSfx"); }

void SoundManager::PlayBgm(Bgm_Name key) {
    if (!MusicAudioSource) return;
    const auto* clip = MusicList::Instance().GetMusic(NameOf(key));
    if (!clip) {
        LogMissing(NameOf(key));
        return;
    }
    // Compared before SetClip overwrites the old clip. Asking for the track that is already
    // playing doesn't start it over, and with music off the clip is still set, ready for
    // RestartBgm.
    bool same = MusicAudioSource->Clip() == clip->id;
    MusicAudioSource->SetClip(clip->id);
    if (Switches().isMusicOn && (!same || !MusicAudioSource->IsPlayingMusic())) MusicAudioSource->Play();
}

void SoundManager::StopBgm() {
    if (MusicAudioSource) MusicAudioSource->Stop();
}

void SoundManager::RestartBgm() {
    if (MusicAudioSource) MusicAudioSource->Play();
}

std::string SoundManager::VoiceClipName(int index) const {
    std::string prefix = defaultName + "_m_";
    if (index == 0) return prefix + "go";
    if (index == -1) return prefix + "ready";
    if (index < 1 || index > 75) return {};
    // Two digits and the end mark fit, as the index is 1 to 75 here. With the default name, 5
    // gives "bt_voice_m_05".
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", index);
    return prefix + digits;
}

void SoundManager::PlayVoice(int index) {
    if (!SFXAudioSource || !Switches().isVoiceOn) return;
    std::string name = VoiceClipName(index);
    if (name.empty()) return;
    if (const auto* clip = VoiceList::Instance().GetVoice(name))
        SFXAudioSource->PlayOneShot(clip->id);
    else
        LogMissing(name);
}
