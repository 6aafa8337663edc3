#pragma once
#include "client/ui/ClipRegistry.h"
#include "client/ui/SceneSingleton.h"

// The spoken ball calls (the BingoVoice folders) by clip name.
class VoiceList final : public SceneSingleton<VoiceList> {
public:
    ClipRegistry clips;

    // Null when there is no clip of that name.
    const ClipRegistry::Clip* GetVoice(std::string_view name) const { return clips.Find(name); }
};
