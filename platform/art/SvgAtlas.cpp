/*
 * Turns a folder of SVG files into packed pages and a table of named regions. Build reads and
 * hashes all files, then either loads the cache entry for that hash or rasterises, packs and
 * stores the result. At run time Upload makes the textures, and SpriteFor needs the list it
 * returned, in the same order. Errors are kept in the atlas and its cache entry, so a warm start
 * logs them again.
 */
#include "platform/art/SvgAtlas.h"

#include <librsvg/rsvg.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/art/AtlasCache.h"
#include "platform/art/ShelfPacker.h"

namespace platform {
namespace {

// Bumped whenever the drawing or the cache layout changes, so old entries stop matching.
constexpr const char* kFormat = "svg-atlas-1";
// Transparent gap between sprites, so filtering at an edge never picks up a neighbour.
constexpr int kPadding = 2;

// An unreadable file stays in the list with readable false, so that Draw can report it.
struct SourceFile {
    std::string name;
    std::filesystem::path path;
    std::string bytes;
    bool readable = false;
};

struct Drawn {
    std::string name;
    SvgSprite sprite;
};

// 64-bit FNV-1a. Each byte is mixed in before the multiply, so the result depends on the order of
// the bytes as well as their values.
class Fnv1a {
public:
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            _hash ^= c;
            _hash *= 0x100000001b3ull;
        }
    }
    std::string Hex() const {
        // Sixteen hex digits and the terminating zero; zero padding gives every key the same
        // length.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(_hash));
        return text;
    }

private:
    std::uint64_t _hash = 0xcbf29ce484222325ull;
};

std::vector<SourceFile> ReadSources(const std::filesystem::path& dir, std::vector<std::string>& errors) {
    std::vector<SourceFile> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".svg") continue;
        SourceFile file{entry.path().stem().string(), entry.path(), {}, false};
        std::ifstream in(entry.path(), std::ios::binary);
        if (in) {
            file.bytes.assign(std::istreambuf_iterator<char>(in), {});
            file.readable = !in.bad();
        }
        files.push_back(std::move(file));
    }
    if (ec) errors.push_back("art folder " + dir.string() + ": " + ec.message());
    // Directory order is unspecified. Sorting gives the same files the same key and the same
    // layout on every run.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

// Covers what decides the pixels and their layout: format, library version, scale, page size,
// padding, and each file's name and bytes. A new input to drawing or packing must be added here,
// or old entries would still match.
std::string KeyFor(const std::vector<SourceFile>& files, float scale, int pageSize) {
    Fnv1a hash;
    std::ostringstream settings;
    // A new librsvg may draw the same file differently.
    settings << kFormat << '|' << LIBRSVG_MAJOR_VERSION << '.' << LIBRSVG_MINOR_VERSION << '.' << LIBRSVG_MICRO_VERSION
             << '|' << scale << '|' << pageSize << '|' << kPadding << '|';
    hash.Add(settings.str());
    for (const auto& file : files) {
        hash.Add(file.name);
        // The length is given because a view made from "\0" alone would be empty. The zero byte
        // ends the name: without it, name "a" with size 12 and name "a1" with size 2 would both
        // begin "a12".
        hash.Add(std::string_view("\0", 1));
        hash.Add(std::to_string(file.bytes.size()));
        hash.Add(file.bytes);
    }
    return hash.Hex();
}

// Copies row by row because the page is usually wider than the sprite. The target rectangle must
// lie within the page; nothing is clipped.
void Blit(const RasterImage& sprite, RasterImage& page, int x, int y) {
    const std::size_t rowBytes = static_cast<std::size_t>(sprite.width) * 4;
    for (int row = 0; row < sprite.height; ++row) {
        std::memcpy(&page.rgba[(static_cast<std::size_t>(y + row) * page.width + x) * 4],
                    &sprite.rgba[static_cast<std::size_t>(row) * rowBytes], rowBytes);
    }
}

// A failing file adds an error and is skipped, so the others are still drawn. drawnCount counts
// attempts: a file that fails to rasterise is included, an unreadable one is not.
std::vector<Drawn> Draw(const std::vector<SourceFile>& files, float scale, std::vector<std::string>& errors,
                        int& drawnCount) {
    std::vector<Drawn> drawn;
    for (const auto& file : files) {
        if (!file.readable) {
            errors.push_back(file.path.string() + ": cannot be read");
            continue;
        }
        auto svg = RasteriseSvg(file.bytes, scale);
        ++drawnCount;
        if (!svg) {
            errors.push_back(file.path.string() + ": " + svg.ErrorText());
            continue;
        }
        drawn.push_back({file.name, svg.Release()});
    }
    return drawn;
}

// Tallest first, so each shelf is filled by pictures of about its height.
void Pack(std::vector<Drawn> drawn, int pageSize, std::map<std::string, AtlasRegion, std::less<>>& regions,
          std::vector<RasterImage>& pages) {
    // The stable sort keeps pictures of equal height in name order, so the layout is repeatable.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const Drawn& a, const Drawn& b) { return a.sprite.image.height > b.sprite.image.height; });
    ShelfPacker packer(pageSize, kPadding);
    for (const auto& d : drawn) {
        const auto at = packer.Place(d.sprite.image.width, d.sprite.image.height);
        regions[d.name] = {at.page, at.x, at.y, d.sprite.image.width, d.sprite.image.height, d.sprite.slice};
    }
    // Page sizes are final only once every sprite is placed, so the pixel buffers are made after
    // that loop and filled in a third one.
    for (const auto& size : packer.Pages()) {
        RasterImage page{size.width, size.height, {}};
        // Zero bytes are fully transparent, which is what the padding between sprites needs.
        page.rgba.assign(static_cast<std::size_t>(size.width) * size.height * 4, 0);
        pages.push_back(std::move(page));
    }
    for (const auto& d : drawn) {
        const auto& r = regions[d.name];
        Blit(d.sprite.image, pages[r.page], r.x, r.y);
    }
}

}  // namespace

SvgAtlas SvgAtlas::Build(const AtlasOptions& options) {
    SvgAtlas atlas;
    // Set before the cache is tried, because Load does not restore the scale.
    atlas._scale = options.scale;
    // A missing folder ends here with an empty key and no sprites, before the cache is touched.
    if (!std::filesystem::is_directory(options.artDir)) {
        atlas._errors.push_back("art folder " + options.artDir.string() + " not found");
        spdlog::error("atlas: {}", atlas._errors.back());
        return atlas;
    }
    std::vector<std::string> listErrors;
    // The files are read on a warm start too, since the key depends on their bytes; only the
    // drawing is saved.
    const auto files = ReadSources(options.artDir, listErrors);
    atlas._key = KeyFor(files, options.scale, options.pageSize);

    const AtlasCache cache(options.cacheDir);
    if (!options.cacheDir.empty() && cache.Load(atlas._key, atlas)) {
        atlas._loadedFromCache = true;
    } else {
        atlas._errors = std::move(listErrors);
        Pack(Draw(files, options.scale, atlas._errors, atlas._rasterisedCount), options.pageSize, atlas._regions,
             atlas._pages);
        if (!options.cacheDir.empty()) {
            // A failed store is only a warning: the atlas in memory is complete, and the next
            // start draws it again.
            if (auto stored = cache.Store(atlas); !stored) spdlog::warn("atlas: not cached: {}", stored.ErrorText());
        }
    }
    // Runs after a hit or a store alike, with the current key passed so that its entry is spared.
    if (!options.cacheDir.empty()) cache.Prune(atlas._key);
    for (const auto& e : atlas._errors) spdlog::error("atlas: {}", e);
    return atlas;
}

const AtlasRegion* SvgAtlas::Find(std::string_view name) const {
    auto it = _regions.find(name);
    return it == _regions.end() ? nullptr : &it->second;
}

engine::Sprite SvgAtlas::SpriteFor(std::string_view name, const std::vector<int>& textures) const {
    const auto* region = Find(name);
    // An unknown name and a texture list too short for the region's page both give a default
    // sprite.
    if (!region || region->page >= static_cast<int>(textures.size())) return {};
    const auto& s = region->slice;
    return {textures[region->page],
            region->Source(),
            {static_cast<float>(s.left), static_cast<float>(s.top), static_cast<float>(s.right),
             static_cast<float>(s.bottom)},
            _scale};
}

std::vector<int> SvgAtlas::Upload(engine::Renderer& renderer) const {
    std::vector<int> textures;
    // The position in the list is the page number, which SpriteFor uses as its index.
    for (const auto& page : _pages)
        textures.push_back(renderer.CreateTexture(page.width, page.height, page.rgba.data()));
    return textures;
}

}  // namespace platform
