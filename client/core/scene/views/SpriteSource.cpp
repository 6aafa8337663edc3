/*
 * Keeps one process-wide lookup function and forwards names to it; Set replaces it for all later
 * requests, and sprites already handed out are not refreshed.
 */
#include "client/core/scene/views/SpriteSource.h"

namespace Tarsel::Code::Infrastructure::Views {

namespace {
SpriteSource::Lookup& Current() {
    static SpriteSource::Lookup lookup;
    return lookup;
}
}  // namespace

void SpriteSource::Set(Lookup lookup) { Current() = std::move(lookup); }

engine::Sprite SpriteSource::Get(std::string_view name) {
    const auto& lookup = Current();
    return lookup ? lookup(name) : engine::Sprite{};
}

}  // namespace Tarsel::Code::Infrastructure::Views
