#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Renderer.h"
#include "engine/ui/Sprite.h"
#include "platform/art/SvgRaster.h"

namespace platform {

// Where one sprite lies in the atlas, in texels of its page.
struct AtlasRegion {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    SliceBorders slice;
    engine::Rect Source() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)};
    }
    friend bool operator==(const AtlasRegion&, const AtlasRegion&) = default;
};

struct AtlasOptions {
    std::filesystem::path artDir;    // every *.svg here becomes a sprite named after its file
    std::filesystem::path cacheDir;  // empty: no cache
    float scale = 1;                 // window size over the 720x1280 reference
    int pageSize = 2048;
};

// Every SVG of a folder drawn once into a few textures. The packed pixels and the region table
// are kept in the cache folder under a hash of the SVG bytes and the scale, so a warm start draws
// nothing. A file that cannot be drawn is left out and named in Errors().
class SvgAtlas {
public:
    static SvgAtlas Build(const AtlasOptions& options);

    // None when the art has no sprite of that name.
    const AtlasRegion* Find(std::string_view name) const;
    const std::map<std::string, AtlasRegion, std::less<>>& Regions() const { return _regions; }
    const std::vector<RasterImage>& Pages() const { return _pages; }
    const std::vector<std::string>& Errors() const { return _errors; }

    const std::string& Key() const { return _key; }
    bool LoadedFromCache() const { return _loadedFromCache; }
    int RasterisedCount() const { return _rasterisedCount; }

    // One texture per page, in page order.
    std::vector<int> Upload(engine::Renderer& renderer) const;
    // The sprite of that name on the textures Upload made; an invalid sprite when there is none.
    engine::Sprite SpriteFor(std::string_view name, const std::vector<int>& textures) const;

private:
    friend class AtlasCache;

    std::map<std::string, AtlasRegion, std::less<>> _regions;
    std::vector<RasterImage> _pages;
    std::vector<std::string> _errors;
    std::string _key;
    float _scale = 1;
    bool _loadedFromCache = false;
    int _rasterisedCount = 0;
};

}  // namespace platform
