#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/AudioDevice.h"
#include "platform/art/AssetManifest.h"

// Clips by name, loaded through the audio device from folders of the build's sounds.
class ClipRegistry {
public:
    struct Clip {
        int id = -1;
        float seconds = 0;  // length, from the file's header
    };

    void Load(const platform::AssetManifest& manifest, std::string_view folder, engine::AudioDevice& device);
    // Null when there is no clip of that name.
    const Clip* Find(std::string_view name) const;
    std::size_t Count() const { return _clips.size(); }

private:
    std::map<std::string, Clip, std::less<>> _clips;
};
