#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/ErrorOr.h"

namespace platform {

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, row after row, as Renderer::CreateTexture takes it
};

// Reads a downloaded picture (PNG or JPEG) from memory; pictures larger than maxSide on a side
// are refused rather than decoded, so a hostile answer cannot take the memory.
class ImageDecoder {
public:
    static constexpr int maxSide = 1024;
    static base::ErrorOr<DecodedImage> Decode(std::string_view bytes);
};

}  // namespace platform
