#pragma once
#include <functional>
#include <set>
#include <string>

#include "client/core/rules/Interfaces/ISoundPlayer.h"
#include "client/ui/ClipRegistry.h"
#include "client/ui/SceneSingleton.h"
#include "client/ui/SoundNames.h"
#include "engine/fx/AudioSource.h"

// The player's three sound switches.
struct SoundSwitches {
    bool isSFXOn = true;
    bool isMusicOn = true;
    bool isVoiceOn = true;
};

// Plays effects, the looping effect, music and ball calls by name, honouring the switches.
// A clip the build did not make is logged once and skipped. The rules core plays through it.
// Until it wakes (its players are made then) it stays silent.
class SoundManager final : public SceneSingleton<SoundManager>,
                           public Tarsel::Code::Infrastructure::Core::Interfaces::ISoundPlayer {
public:
    engine::AudioSource* SFXAudioSource = nullptr;
    engine::AudioSource* MusicAudioSource = nullptr;
    engine::AudioSource* LoopSFXAudioSource = nullptr;
    std::string defaultName = "bt_voice";
    // Where the switches are read at each play; all on when unset.
    std::function<SoundSwitches()> switches;

    // Loads every clip of the effect, music and voice lists and plays through `device`.
    void Setup(engine::AudioDevice& device, const platform::AssetManifest& manifest);

    void PlaySFX(Sfx_Name key);
    void PlayLoopSfx(Sfx_Name key);
    void StopLoopSFX();
    void PlayBgm(Bgm_Name key);
    void StopBgm();
    void RestartBgm();
    // 1..75 a ball, 0 "go", -1 "ready"; any other index plays nothing.
    void PlayVoice(int index) override;
    void PlaySfx(std::string_view name) override;

    // The voice clip's name for a ball index, empty when there is none.
    std::string VoiceClipName(int index) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    SoundSwitches Switches() const { return switches ? switches() : SoundSwitches{}; }
    const ClipRegistry::Clip* Effect(std::string_view name);
    void LogMissing(std::string_view name);

    std::set<std::string, std::less<>> _missing;
};
