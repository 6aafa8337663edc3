#pragma once
// Draws the engine's frame and writes it as a PNG, for the tools that draw screens for a person
// to look at. Header-only: include it from a target that links the engine and the SDL back end.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "platform/sdl/PngWriter.h"

namespace testkit {

// Prints the path written; says on stderr, naming `tool`, when it could not be.
inline bool SaveFrame(engine::Engine& engine, engine::Renderer& renderer, const std::string& path, const char* tool) {
    engine.Render(renderer);
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!renderer.ReadPixels(pixels, w, h) || !platform::PngWriter::Write(path, pixels, w, h)) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace testkit
