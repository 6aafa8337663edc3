#pragma once
#include "client/core/scene/views/Interfaces/IEffectsService.h"

namespace Tarsel::Code::Infrastructure::Views {

// The effects service the match display registers; none before (cards then show no effects).
struct EffectsService {
    static Interfaces::IEffectsService* Current();
    static void Set(Interfaces::IEffectsService* service);
};

}  // namespace Tarsel::Code::Infrastructure::Views
