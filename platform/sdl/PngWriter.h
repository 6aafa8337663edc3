#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ErrorOr.h"

namespace platform {

class PngWriter {
public:
    // Straight-alpha RGBA, row after row, as Renderer::ReadPixels gives it.
    static base::Status Write(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);
};

}  // namespace platform
