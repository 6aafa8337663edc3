#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/ui/Sprite.h"
#include "platform/art/AssetManifest.h"
#include "platform/art/AssetPaths.h"
#include "platform/art/SvgAtlas.h"

// The art of this run: the atlas drawn at the screen's scale and uploaded, and the fonts.
class GameArt {
public:
    // Font names the texts use.
    static constexpr const char* titleFont = "Title";
    static constexpr const char* textFont = "Text";
    static constexpr const char* textBoldFont = "TextBold";

    GameArt(engine::Renderer& renderer, const platform::AssetPaths& paths, float scale,
            const std::filesystem::path& cacheDir);
    ~GameArt();
    GameArt(const GameArt&) = delete;
    GameArt& operator=(const GameArt&) = delete;

    static GameArt* Current();

    float Scale() const { return _scale; }
    // Draws the atlas again at `scale` (the window was resized) and moves every picture the
    // scenes of `engine` show onto the new one. Pictures kept elsewhere still draw from the old
    // textures, which stay, at their old sharpness.
    void Rescale(float scale, engine::Engine& engine);

    // An invalid sprite (drawn as nothing) when the art has none of that name.
    engine::Sprite Sprite(std::string_view name) const;
    const platform::AssetManifest& Manifest() const { return _manifest; }

private:
    engine::Renderer& _renderer;
    platform::AssetPaths _paths;
    std::filesystem::path _cacheDir;
    float _scale;
    platform::SvgAtlas _atlas;
    std::vector<int> _textures;
    platform::AssetManifest _manifest;
};
