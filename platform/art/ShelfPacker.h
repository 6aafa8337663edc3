#pragma once
#include <vector>

namespace platform {

// Places rectangles on pages row by row ("shelves"); feed it the tallest first for tight pages.
// A rectangle wider or taller than a page gets a page of its own, sized to it.
class ShelfPacker {
public:
    struct Placement {
        int page = 0, x = 0, y = 0;
    };
    struct PageSize {
        int width = 0, height = 0;
    };

    ShelfPacker(int pageSize, int padding);

    Placement Place(int width, int height);
    // Pages are only as wide and as tall as what was placed on them.
    const std::vector<PageSize>& Pages() const { return _pages; }

private:
    struct Shelf {
        int y = 0, height = 0, usedWidth = 0;
    };

    Placement OpenPage(int width, int height, bool shared);

    int _pageSize;
    int _padding;
    std::vector<PageSize> _pages;
    int _openPage = -1;  // the page that still takes new shelves
    std::vector<Shelf> _shelves;
};

}  // namespace platform
