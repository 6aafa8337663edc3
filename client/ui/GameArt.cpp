#include "client/ui/GameArt.h"

#include <spdlog/spdlog.h>

namespace {
GameArt* current = nullptr;
}

GameArt::GameArt(engine::Renderer& renderer, const platform::AssetPaths& paths, float scale,
                 const std::filesystem::path& cacheDir)
    : _atlas(platform::SvgAtlas::Build({paths.artDir, cacheDir, scale})),
      _manifest(platform::AssetManifest::Scan(paths)) {
    for (const auto& error : _atlas.Errors()) spdlog::error("art: {}", error);
    _textures = _atlas.Upload(renderer);
    const std::pair<const char*, const std::filesystem::path*> fonts[] = {
        {titleFont, &paths.titleFont}, {textFont, &paths.textFont}, {textBoldFont, &paths.textBoldFont}};
    for (auto [name, path] : fonts)
        if (!renderer.RegisterFont(name, path->string())) spdlog::error("font {}: cannot read {}", name, path->string());
    current = this;
}

GameArt::~GameArt() {
    if (current == this) current = nullptr;
}

GameArt* GameArt::Current() { return current; }

engine::Sprite GameArt::Sprite(std::string_view name) const { return _atlas.SpriteFor(name, _textures); }
