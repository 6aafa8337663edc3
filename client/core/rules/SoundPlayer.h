#pragma once
#include "client/core/rules/Interfaces/ISoundPlayer.h"

namespace Tarsel::Code::Infrastructure::Core {

// Where the rules core sends its sounds: the app's sound service once it registers, silence before.
struct SoundPlayer {
    static Interfaces::ISoundPlayer& Current();
    // nullptr goes back to silence.
    static void Set(Interfaces::ISoundPlayer* player);
};

}  // namespace Tarsel::Code::Infrastructure::Core
