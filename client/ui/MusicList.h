#pragma once
#include "client/ui/ClipRegistry.h"
#include "client/ui/SceneSingleton.h"

// The music (the Bgm folder) by clip name.
class MusicList final : public SceneSingleton<MusicList> {
public:
    ClipRegistry clips;

    // Null when there is no clip of that name.
    const ClipRegistry::Clip* GetMusic(std::string_view name) const { return clips.Find(name); }
};
