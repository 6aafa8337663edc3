/*
 * Stores samples as a 44-byte WAV header followed by 16-bit values. The Put helpers emit the low
 * byte first, as the format requires, whatever the byte order of the host.
 */
#include "tools/synth/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace synth {
namespace {

void Put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24 & 0xff)};
    out.write(b, 4);
}
void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {char(v & 0xff), char(v >> 8 & 0xff)};
    out.write(b, 2);
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
    // Written beside the target and renamed, so an interrupted build never leaves half a clip.
    auto temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own 8-byte prefix: 44 - 8 = 36.
        Put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);
        Put16(out, 1);  // PCM
        Put16(out, 1);  // mono
        Put32(out, static_cast<std::uint32_t>(sampleRate));
        // Bytes per second: 44100 samples of 2 bytes make 88200.
        Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
        Put16(out, 2);
        Put16(out, 16);
        out.write("data", 4);
        Put32(out, dataBytes);
        for (float s : samples) {
            // Clamping comes first because 1.5 would scale to 49150 and not fit 16 bits.
            const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
            Put16(out, static_cast<std::uint16_t>(v));
        }
        // Stream errors persist, so this one check covers the writes above too. The block then
        // closes the file before the rename.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace synth
