/*
 * Parses a whole WAV file held in memory and keeps its format, its data size and, for 16-bit
 * audio, its samples. The walk goes chunk by chunk from byte 12 and ends at the first data chunk.
 * A file that breaks a rule comes back with valid still false and the reason in problem.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Reads a PCM WAV the way a strict player would: every chunk size must agree with the file.
struct WavFile {
    bool valid = false;
    std::string problem;
    int channels = 0, sampleRate = 0, bitsPerSample = 0;
    std::uint32_t dataBytes = 0;
    std::vector<std::int16_t> samples;  // 16-bit files only

    double Seconds() const {
        // Stereo at 16 bits makes 4 bytes a frame, so 176400 data bytes at 44100 Hz last 1 second.
        // The test for zero covers a file whose format was not read.
        const int frameBytes = channels * bitsPerSample / 8;
        return frameBytes && sampleRate ? static_cast<double>(dataBytes) / frameBytes / sampleRate : 0;
    }

    static WavFile Read(const std::filesystem::path& path) {
        WavFile wav;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        auto u32 = [&](std::size_t at) {
            std::uint32_t v;
            std::memcpy(&v, bytes.data() + at, 4);
            return v;
        };
        auto u16 = [&](std::size_t at) {
            std::uint16_t v;
            std::memcpy(&v, bytes.data() + at, 2);
            return v;
        };
        if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
            wav.problem = "not a RIFF WAVE file";
            return wav;
        }
        // The RIFF size leaves out the 8 bytes of its own tag and size field.
        if (u32(4) + 8 != bytes.size()) {
            wav.problem = "RIFF size does not match the file";
            return wav;
        }
        bool haveFormat = false;
        for (std::size_t at = 12; at + 8 <= bytes.size();) {
            const auto id = bytes.substr(at, 4);
            const std::uint32_t size = u32(at + 4);
            if (at + 8 + size > bytes.size()) {
                wav.problem = id + " chunk runs past the end";
                return wav;
            }
            if (id == "fmt ") {
                // Format tag 1 is PCM; after another tag the data chunk is rejected.
                haveFormat = u16(at + 8) == 1;
                wav.channels = u16(at + 10);
                wav.sampleRate = static_cast<int>(u32(at + 12));
                wav.bitsPerSample = u16(at + 22);
            } else if (id == "data") {
                if (!haveFormat) {
                    wav.problem = "data before a PCM fmt chunk";
                    return wav;
                }
                wav.dataBytes = size;
                if (wav.bitsPerSample == 16) {
                    wav.samples.resize(size / 2);
                    if (!wav.samples.empty())  // an empty vector's data() may be null
                        std::memcpy(wav.samples.data(), bytes.data() + at + 8, wav.samples.size() * 2);
                }
                wav.valid = true;
                return wav;
            }
            // Chunks start on even offsets, so an odd size has a pad byte: size 5 moves on 14
            // bytes.
            at += 8 + size + (size & 1);
        }
        wav.problem = "no data chunk";
        return wav;
    }
};
