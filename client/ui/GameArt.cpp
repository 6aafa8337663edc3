/*
 * Builds the art atlas at one scale, uploads its pages and registers the fonts, logging whatever
 * fails and carrying on. The newest instance publishes itself through a file-level pointer that
 * Current returns. Sprites come from the atlas paired with its uploaded textures, so those two
 * members must always change together, as Rescale does once it has moved the scenes' images over.
 */
#include "client/ui/GameArt.h"

#include <spdlog/spdlog.h>

#include <map>
#include <tuple>

#include "engine/ui/Image.h"

namespace {
GameArt* current = nullptr;
}

GameArt::GameArt(engine::Renderer& renderer, const platform::AssetPaths& paths, float scale,
                 const std::filesystem::path& cacheDir)
    : _renderer(renderer),
      _paths(paths),
      _cacheDir(cacheDir),
      _scale(scale),
      _atlas(platform::SvgAtlas::Build({paths.artDir, cacheDir, scale})),
      _manifest(platform::AssetManifest::Scan(paths)) {
    for (const auto& error : _atlas.Errors()) spdlog::error("art: {}", error);
    _textures = _atlas.Upload(renderer);
    const std::pair<const char*, const std::filesystem::path*> fonts[] = {{titleFont, &paths.titleFont},
                                                                          {textFont, &paths.textFont},
                                                                          {textBoldFont, &paths.textBoldFont}};
    for (auto [name, path] : fonts)
        if (!renderer.RegisterFont(name, path->string()))
            spdlog::error("font {}: cannot read {}", name, path->string());
    current = this;
}

GameArt::~GameArt() {
    // A newer instance may have taken over the pointer, and destroying an older one must not clear
    // it.
    if (current == this) current = nullptr;
}

GameArt* GameArt::Current() { return current; }

void GameArt::Rescale(float scale, engine::Engine& engine) {
    // An exact comparison is enough to skip a call with an unchanged scale, which would otherwise
    // redraw and upload everything.
    if (scale == _scale) return;
    auto atlas = platform::SvgAtlas::Build({_paths.artDir, _cacheDir, scale});
    for (const auto& error : atlas.Errors()) spdlog::error("art: {}", error);
    auto textures = atlas.Upload(_renderer);
    // Which picture each sprite of the old atlas is, by where it lies.
    std::map<std::tuple<int, float, float>, std::string> names;
    // The keys come from SpriteFor on the old atlas and textures, so they equal exactly what an
    // image that got its sprite there holds.
    for (const auto& [name, region] : _atlas.Regions()) {
        const engine::Sprite old = _atlas.SpriteFor(name, _textures);
        names[{old.texture, old.rect.x, old.rect.y}] = name;
    }
    int moved = 0;
    for (engine::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            for (auto* image : scene->Root(i).GetComponentsInChildren<engine::Image>(true)) {
                auto it = names.find({image->sprite.texture, image->sprite.rect.x, image->sprite.rect.y});
                // A sprite that did not come from the old atlas has no entry and stays as it is.
                if (it == names.end()) continue;
                image->sprite = atlas.SpriteFor(it->second, textures);
                ++moved;
            }
    // Replaced only after the loop, since the names above are worked out from the old atlas and
    // textures.
    _atlas = std::move(atlas);
    _textures = std::move(textures);
    _scale = scale;
    spdlog::info("art: drawn again at scale {:.3f}; {} pictures moved onto it", scale, moved);
}

engine::Sprite GameArt::Sprite(std::string_view name) const { return _atlas.SpriteFor(name, _textures); }
