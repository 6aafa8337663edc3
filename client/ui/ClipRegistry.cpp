/*
 * Loads a folder's sounds into the audio device and keeps each id with its length under the clip's
 * name. The length is worked out here from the wave file's chunks, and a file that fails to load
 * is logged and left out.
 */
#include "client/ui/ClipRegistry.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <fstream>

namespace {

std::uint32_t ReadU32(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    // Little-endian bytes; the top one is widened first, since shifting it as an int could reach
    // the sign bit.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
}

// Length of a PCM wave file from its chunks; 0 when it cannot tell.
float WaveSeconds(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char header[12];
    if (!in.read(header, 12) || std::string_view(header, 4) != "RIFF" || std::string_view(header + 8, 4) != "WAVE")
        return 0;
    std::uint32_t byteRate = 0;
    char chunk[8];
    while (in.read(chunk, 8)) {
        std::uint32_t size = ReadU32(chunk + 4);
        std::string_view id(chunk, 4);
        if (id == "fmt ") {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) return 0;
            byteRate = ReadU32(fmt + 8);
            // Skips the rest of the chunk plus the pad byte after an odd size: a size of 18 skips
            // 2 more bytes.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // Data bytes over bytes per second: 176400 / 88200 is 2 seconds.
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

}  // namespace

void ClipRegistry::Load(const platform::AssetManifest& manifest, std::string_view folder, engine::AudioDevice& device) {
    for (const auto& [name, path] : manifest.Clips(folder)) {
        int id = device.LoadClip(path.string());
        if (id < 0) {
            spdlog::warn("sound {}/{}: cannot load {}", folder, name, path.string());
            continue;
        }
        // A name loaded again, from this or another folder, replaces the earlier entry.
        _clips[name] = {id, WaveSeconds(path)};
    }
}

const ClipRegistry::Clip* ClipRegistry::Find(std::string_view name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : &it->second;
}
