/*
 * Saves a built atlas to a file named after its key and reads it back. The file holds a magic, the
 * key, the page sizes, the regions, the error texts and last the pixels; Load reads them in the
 * order Store writes them, so the two must change together. Numbers are raw host-order bytes.
 * Store writes a temporary file and renames it, while Load refreshes the file's modification time,
 * which Prune uses to find the least recently used entries.
 */
#include "platform/art/AtlasCache.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace platform {
namespace {

constexpr char kMagic[8] = {'B', 'N', 'G', 'A', 'T', 'L', 'S', '1'};
// These limits are checked before a string or table is sized from a number in the file, so a
// damaged length cannot ask for a huge allocation.
constexpr std::uint32_t kMaxStringLength = 1 << 16;
constexpr std::uint32_t kMaxCount = 1 << 16;

class Writer {
public:
    explicit Writer(std::ofstream& out) : _out(out) {}
    void U32(std::uint32_t v) { _out.write(reinterpret_cast<const char*>(&v), sizeof v); }
    void I32(std::int32_t v) { _out.write(reinterpret_cast<const char*>(&v), sizeof v); }
    void Str(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        _out.write(s.data(), static_cast<std::streamsize>(s.size()));
    }
    // No length is written: Load derives it from the page's width and height.
    void Bytes(const std::vector<std::uint8_t>& b) {
        _out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

private:
    std::ofstream& _out;
};

// Every read is checked, so a truncated or foreign file reads as a miss, never as garbage.
class Reader {
public:
    explicit Reader(std::ifstream& in) : _in(in) {}
    bool U32(std::uint32_t& v) { return Raw(&v, sizeof v); }
    bool I32(std::int32_t& v) { return Raw(&v, sizeof v); }
    bool Count(std::uint32_t& v) { return U32(v) && v <= kMaxCount; }
    bool Str(std::string& s) {
        std::uint32_t n = 0;
        if (!U32(n) || n > kMaxStringLength) return false;
        s.resize(n);
        return Raw(s.data(), n);
    }
    // A short read shows as a gcount below n, which makes the caller give up.
    bool Raw(void* p, std::size_t n) {
        _in.read(static_cast<char*>(p), static_cast<std::streamsize>(n));
        return static_cast<std::size_t>(_in.gcount()) == n;
    }

private:
    std::ifstream& _in;
};

// Takes nine numbers in the order Store writes them: page, x, y, width, height, then the four
// slice borders.
bool ReadRegion(Reader& r, AtlasRegion& region) {
    std::int32_t v[9];
    for (auto& x : v)
        if (!r.I32(x)) return false;
    region = {v[0], v[1], v[2], v[3], v[4], {v[5], v[6], v[7], v[8]}};
    return true;
}

// Touching the far edge is allowed: x = 1000 with width 24 fits a page 1024 wide. Empty regions
// are refused.
bool Inside(const AtlasRegion& region, const std::vector<RasterImage>& pages) {
    if (region.page < 0 || region.page >= static_cast<int>(pages.size())) return false;
    const auto& page = pages[region.page];
    return region.x >= 0 && region.y >= 0 && region.width > 0 && region.height > 0 &&
           region.x + region.width <= page.width && region.y + region.height <= page.height;
}

}  // namespace

std::filesystem::path AtlasCache::FileFor(const std::string& key) const { return _dir / ("atlas-" + key + ".bin"); }

// Everything is read into locals and moved into atlas only after the last check, which is what
// leaves atlas unchanged on a miss.
bool AtlasCache::Load(const std::string& key, SvgAtlas& atlas) const {
    std::ifstream in(FileFor(key), std::ios::binary);
    if (!in) return false;
    Reader r(in);
    char magic[sizeof kMagic];
    std::string storedKey;
    // The key is compared with the one inside the file as well, so a renamed or copied entry is a
    // miss.
    if (!r.Raw(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 || !r.Str(storedKey) ||
        storedKey != key)
        return false;

    std::uint32_t pageCount = 0, regionCount = 0, errorCount = 0;
    std::vector<RasterImage> pages;
    if (!r.Count(pageCount)) return false;
    pages.resize(pageCount);
    for (auto& page : pages) {
        std::int32_t w = 0, h = 0;
        // At the limit of 16384 by 16384 a page takes 1 GiB of pixels.
        if (!r.I32(w) || !r.I32(h) || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
        page.width = w;
        page.height = h;
    }
    std::map<std::string, AtlasRegion, std::less<>> regions;
    if (!r.Count(regionCount)) return false;
    for (std::uint32_t i = 0; i < regionCount; ++i) {
        std::string name;
        AtlasRegion region;
        if (!r.Str(name) || !ReadRegion(r, region) || !Inside(region, pages)) return false;
        regions.emplace(std::move(name), region);
    }
    std::vector<std::string> errors;
    if (!r.Count(errorCount)) return false;
    errors.resize(errorCount);
    for (auto& e : errors)
        if (!r.Str(e)) return false;
    // The pixels come last, so the tables have passed their checks before the large buffers are
    // allocated.
    for (auto& page : pages) {
        page.rgba.resize(static_cast<std::size_t>(page.width) * page.height * 4);
        if (!r.Raw(page.rgba.data(), page.rgba.size())) return false;
    }

    // Nothing below can turn the hit into a miss. The scale is not in the file; Build sets it
    // before calling Load.
    atlas._regions = std::move(regions);
    atlas._pages = std::move(pages);
    atlas._errors = std::move(errors);
    atlas._key = key;
    std::error_code ec;
    // Marks the entry as just used for Prune. An error is ignored, since the atlas itself is
    // already loaded.
    std::filesystem::last_write_time(FileFor(key), std::filesystem::file_time_type::clock::now(), ec);
    return true;
}

base::Status AtlasCache::Store(const SvgAtlas& atlas) const {
    std::error_code ec;
    // The result is not checked: if the folder is missing, opening the temporary file fails and
    // reports it.
    std::filesystem::create_directories(_dir, ec);
    const auto file = FileFor(atlas._key);
    auto temp = file;
    // The temporary file sits beside its target, so the rename stays within one file system and a
    // reader does not meet a half-written entry under the real name.
    temp += ".tmp";
    {
        // The enclosing block destroys the stream, and so closes the file, before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return base::Error{"cannot write " + temp.string()};
        Writer w(out);
        out.write(kMagic, sizeof kMagic);
        w.Str(atlas._key);
        w.U32(static_cast<std::uint32_t>(atlas._pages.size()));
        for (const auto& page : atlas._pages) {
            w.I32(page.width);
            w.I32(page.height);
        }
        w.U32(static_cast<std::uint32_t>(atlas._regions.size()));
        for (const auto& [name, r] : atlas._regions) {
            w.Str(name);
            for (int v :
                 {r.page, r.x, r.y, r.width, r.height, r.slice.left, r.slice.top, r.slice.right, r.slice.bottom})
                w.I32(v);
        }
        w.U32(static_cast<std::uint32_t>(atlas._errors.size()));
        for (const auto& e : atlas._errors) w.Str(e);
        for (const auto& page : atlas._pages) w.Bytes(page.rgba);
        // Buffered bytes are pushed out first, so a full disk shows in the stream's state before
        // the file is moved into place.
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return base::Error{"cannot write " + temp.string()};
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is taken before remove overwrites ec.
        const auto why = ec.message();
        std::filesystem::remove(temp, ec);
        return base::Error{"cannot move " + temp.string() + " into place: " + why};
    }
    return {};
}

void AtlasCache::Prune(const std::string& current) const {
    std::error_code ec;
    const auto currentFile = FileFor(current);
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> entries;
    for (const auto& entry : std::filesystem::directory_iterator(_dir, ec)) {
        const auto name = entry.path().filename().string();
        // Only files named like our entries are candidates; anything else in the folder is left
        // alone.
        if (name.starts_with("atlas-") && entry.path().extension() == ".bin" && entry.path() != currentFile)
            entries.emplace_back(entry.last_write_time(ec), entry.path());
    }
    // The current entry was skipped above and takes one of the kept places. With 3 kept and 5
    // others found, the 2 newest others stay and 3 are deleted.
    const std::size_t others = keptEntries - 1;
    if (entries.size() <= others) return;
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = others; i < entries.size(); ++i) std::filesystem::remove(entries[i].second, ec);
}

}  // namespace platform
