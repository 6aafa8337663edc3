#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;

namespace platform {

// A CPU copy of a texture's texels (ARGB8888). Software renderers keep one to make tinted
// copies, since their own tinted blending is many times slower than a plain blend.
struct SoftPixels {
    std::uint64_t serial = 0;  // unique per copy, so a cache key never outlives its source
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

// Images made on demand (text runs, tinted copies, run-length encoded regions) by key, least
// recently used dropped first once either bound is passed.
class TextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;  // software targets draw from surfaces
        int width = 0, height = 0;
        std::shared_ptr<const SoftPixels> pixels;  // software renderers only
    };

    TextureCache(std::size_t maxEntries, std::size_t maxBytes);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const Entry* Find(const std::string& key);
    // Takes ownership of the texture and surface. The entry stays valid until the next Insert or Clear.
    const Entry& Insert(const std::string& key, Entry entry);
    std::size_t Size() const { return _order.size(); }
    void Clear();

private:
    static std::size_t Bytes(const Entry& entry);
    void DropOldest();

    std::size_t _maxEntries, _maxBytes, _bytes = 0;
    std::list<std::pair<std::string, Entry>> _order;  // most recent first
    std::unordered_map<std::string, std::list<std::pair<std::string, Entry>>::iterator> _index;
};

}  // namespace platform
