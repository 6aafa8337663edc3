/*
 * Plays clips through SDL_mixer, with channel 0 for music and channels 1 to 16 grouped for
 * effects. The constructor tries the device once and records the result in _open. Without a device
 * LoadClip stores null entries, so ids still count up, and the play calls return as soon as Clip
 * gives null.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

#include "platform/Logging.h"
#include "platform/StderrCapture.h"

namespace platform {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectGroup = 1;

// Maps 0..1 to the mixer's 0..128, rounded: 0.3 gives 38.4 and becomes 38.
int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

SdlAudio::SdlAudio() {
    std::string failure;
    {
        // The scope limits the capture to opening the device and ends it before the warning below
        // is logged.
        StderrCapture capture;
        _open = Open(failure);
        auto log = Logging::FileOnly();
        for (const auto& line : capture.Lines()) log->info("sound system: {}", line);
    }
    if (!_open) {
        spdlog::warn("no sound device ({}); the game plays silently", failure);
        return;
    }
    Mix_AllocateChannels(effectChannels + 1);
    // Channel 0 is held back from automatic choice and lies outside the effect group, so effects
    // cannot take the music's channel.
    Mix_ReserveChannels(1);
    Mix_GroupChannels(1, effectChannels, kEffectGroup);
}

bool SdlAudio::Open(std::string& failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        failure = Mix_GetError();
        // Undoes the earlier steps here, because the destructor does nothing when _open is false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

SdlAudio::~SdlAudio() {
    if (!_open) return;
    // Playback stops before the chunks it reads from are freed.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : _clips)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::LoadClip(const std::string& path) {
    Mix_Chunk* chunk = nullptr;
    if (_open) {
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return -1;
    } else {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return -1;
    }
    _clips.push_back(chunk);
    return static_cast<int>(_clips.size()) - 1;
}

Mix_Chunk* SdlAudio::Clip(int clip) const {
    return clip >= 0 && clip < static_cast<int>(_clips.size()) ? _clips[clip] : nullptr;
}

void SdlAudio::PlayEffect(int clip, float volume) {
    Mix_Chunk* chunk = Clip(clip);
    if (!chunk) return;
    // Pick the channel first so its volume is set before the first sample plays.
    int channel = Mix_GroupAvailable(kEffectGroup);
    // With all sixteen channels busy, the effect that has played longest is cut off.
    if (channel < 0) {
        channel = Mix_GroupOldest(kEffectGroup);
        Mix_HaltChannel(channel);
    }
    if (channel < 0) return;
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::PlayMusic(int clip, bool loop, float volume) {
    Mix_Chunk* chunk = Clip(clip);
    if (!chunk) return;
    Mix_HaltChannel(kMusicChannel);
    Mix_Volume(kMusicChannel, MixVolume(volume));
    // -1 repeats without end; 0 plays once.
    Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
}

void SdlAudio::StopMusic() {
    if (_open) Mix_HaltChannel(kMusicChannel);
}

void SdlAudio::SetMusicVolume(float volume) {
    if (_open) Mix_Volume(kMusicChannel, MixVolume(volume));
}

}  // namespace platform
