/*
 * Answers texture, font and text-size calls without a window: textures are only counted, while
 * fonts go through a real FontLibrary.
 */
#include "platform/sdl/NullRenderer.h"

#include <spdlog/spdlog.h>

namespace platform {

int NullRenderer::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    // Refuses the same arguments as SdlRenderer does.
    if (width <= 0 || height <= 0 || !rgba) return -1;
    return _textures++;
}

bool NullRenderer::RegisterFont(const std::string& name, const std::string& path) {
    auto registered = _fonts.Register(name, path);
    if (!registered) spdlog::error("{}", registered.ErrorText());
    return registered.Ok();
}

engine::Vec2 NullRenderer::MeasureText(const engine::TextStyle& style, std::string_view utf8) {
    return _fonts.Measure(style, utf8);
}

}  // namespace platform
