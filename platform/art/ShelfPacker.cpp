/*
 * Puts each rectangle on the first shelf of the open page with enough height and width left, else
 * on a new shelf below, else on a new page. Earlier pages are not revisited.
 */
#include "platform/art/ShelfPacker.h"

#include <algorithm>

namespace platform {

ShelfPacker::ShelfPacker(int pageSize, int padding) : _pageSize(pageSize), _padding(padding) {}

ShelfPacker::Placement ShelfPacker::Place(int width, int height) {
    // Padding goes on the right and bottom only. With padding 2, a 100x50 rectangle opens a shelf
    // 52 high; a following 60x40 one needs 42 and lands beside it at x = 102.
    const int w = width + _padding, h = height + _padding;
    if (w > _pageSize || h > _pageSize) return OpenPage(width, height, false);
    if (_openPage >= 0) {
        for (auto& shelf : _shelves) {
            if (h <= shelf.height && shelf.usedWidth + w <= _pageSize) {
                Placement p{_openPage, shelf.usedWidth, shelf.y};
                shelf.usedWidth += w;
                _pages[_openPage].width = std::max(_pages[_openPage].width, shelf.usedWidth);
                return p;
            }
        }
        const int top = _shelves.empty() ? 0 : _shelves.back().y + _shelves.back().height;
        if (top + h <= _pageSize) {
            _shelves.push_back({top, h, w});
            _pages[_openPage].height = top + h;
            _pages[_openPage].width = std::max(_pages[_openPage].width, w);
            return {_openPage, 0, top};
        }
    }
    return OpenPage(width, height, true);
}

ShelfPacker::Placement ShelfPacker::OpenPage(int width, int height, bool shared) {
    const int page = static_cast<int>(_pages.size());
    // An oversized rectangle gets no padding and leaves _openPage alone, so later ones keep
    // filling the shared page.
    if (!shared) {
        _pages.push_back({width, height});
        return {page, 0, 0};
    }
    const int w = width + _padding, h = height + _padding;
    _pages.push_back({w, h});
    _openPage = page;
    _shelves.assign(1, {0, h, w});
    return {page, 0, 0};
}

}  // namespace platform
