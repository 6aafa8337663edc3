#pragma once
#include "client/ui/ClipRegistry.h"
#include "client/ui/SceneSingleton.h"

// The sound effects (the Sfx folder) by clip name.
class SFXList final : public SceneSingleton<SFXList> {
public:
    ClipRegistry clips;

    // Null when there is no clip of that name.
    const ClipRegistry::Clip* GetSFX(std::string_view name) const { return clips.Find(name); }
};
