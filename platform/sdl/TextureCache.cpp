/*
 * Keeps images under a text key and frees the least recently used when a bound would be passed.
 * _order holds the entries, _index maps each key to its list node and _bytes sums the sizes, so
 * the three must change together. All removals go through DropOldest, which works on the back of
 * the list.
 */
#include "platform/sdl/TextureCache.h"

#include <SDL.h>

namespace platform {

TextureCache::TextureCache(std::size_t maxEntries, std::size_t maxBytes)
    : _maxEntries(maxEntries == 0 ? 1 : maxEntries), _maxBytes(maxBytes) {}

TextureCache::~TextureCache() { Clear(); }

std::size_t TextureCache::Bytes(const Entry& entry) {
    std::size_t texels = static_cast<std::size_t>(entry.width) * entry.height * 4;
    std::size_t images = (entry.texture ? 1 : 0) + (entry.surface ? 1 : 0);
    return texels * images + (entry.pixels ? entry.pixels->argb.size() * 4 : 0);
}

const TextureCache::Entry* TextureCache::Find(const std::string& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return nullptr;
    _order.splice(_order.begin(), _order, it->second);
    return &it->second->second;
}

void TextureCache::DropOldest() {
    auto& [key, entry] = _order.back();
    _bytes -= Bytes(entry);
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    SDL_FreeSurface(entry.surface);
    // `key` refers into the list node, so the index entry must go before pop_back destroys it.
    _index.erase(key);
    _order.pop_back();
}

const TextureCache::Entry& TextureCache::Insert(const std::string& key, Entry entry) {
    if (auto it = _index.find(key); it != _index.end()) {
        _order.splice(_order.end(), _order, it->second);
        DropOldest();
    }
    std::size_t bytes = Bytes(entry);
    while (!_order.empty() && (_order.size() >= _maxEntries || _bytes + bytes > _maxBytes)) DropOldest();
    // An entry bigger than _maxBytes empties the cache first and is stored all the same.
    _order.emplace_front(key, std::move(entry));
    _index[key] = _order.begin();
    _bytes += bytes;
    return _order.front().second;
}

void TextureCache::Clear() {
    while (!_order.empty()) DropOldest();
}

}  // namespace platform
