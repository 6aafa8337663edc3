/*
 * Keeps one shared pointer to the effects service without owning it; Set replaces it, and null
 * clears it.
 */
#include "client/core/scene/views/EffectsService.h"

namespace Tarsel::Code::Infrastructure::Views {

namespace {
Interfaces::IEffectsService* current = nullptr;
}

Interfaces::IEffectsService* EffectsService::Current() { return current; }

void EffectsService::Set(Interfaces::IEffectsService* service) { current = service; }

}  // namespace Tarsel::Code::Infrastructure::Views
