/*
 * Routes sounds through one process-wide pointer that starts at a silent player and is never null,
 * so callers can play without checking.
 */
#include "client/core/rules/SoundPlayer.h"

namespace Tarsel::Code::Infrastructure::Core {

namespace {

class Silence final : public Interfaces::ISoundPlayer {
public:
    void PlaySfx(std::string_view) override {}
    void PlayVoice(int) override {}
};

Silence silence;
Interfaces::ISoundPlayer* current = &silence;

}  // namespace

Interfaces::ISoundPlayer& SoundPlayer::Current() { return *current; }

// The player is not owned, so it must stay alive until another one replaces it.
void SoundPlayer::Set(Interfaces::ISoundPlayer* player) { current = player ? player : &silence; }

}  // namespace Tarsel::Code::Infrastructure::Core
