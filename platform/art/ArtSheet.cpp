// Writes every sprite of the art folder onto one labelled PNG, through the real atlas.
#include <cairo.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>

#include "platform/art/AssetPaths.h"
#include "platform/art/SvgAtlas.h"

namespace {

constexpr int kLabelHeight = 18;
constexpr int kGap = 12;

// Cairo wants premultiplied pixels back; each sprite is copied out of its atlas page.
cairo_surface_t* SpriteSurface(const platform::RasterImage& page, const platform::AtlasRegion& r) {
    // The caller owns the returned surface and must destroy it.
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < r.height; ++y) {
        // Rows are stepped by cairo's stride, which may be larger than width * 4.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < r.width; ++x) {
            const auto* p = &page.rgba[(static_cast<std::size_t>(r.y + y) * page.width + r.x + x) * 4];
            const std::uint32_t a = p[3];
            // Adding 127 rounds to the nearest value instead of down: c = 200 with a = 128 gives
            // (25600 + 127) / 255 = 100, and a = 255 leaves c unchanged.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            // ARGB32 is one native-endian 32-bit word with alpha in the top byte, so the pixel is
            // built with shifts and not byte by byte from the RGBA source.
            row[x] = a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
        }
    }
    // The pixels were written behind cairo's back; this makes it drop whatever it had cached about
    // the surface before it is used as a source.
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

// Runs in three passes: build the atlas, work out a cell for each sprite, then paint. The cells
// come first because the sheet's height must be known before its surface can be created.
int main(int argc, char** argv) {
    CLI::App app{"Draws every sprite of the game's art on one labelled sheet"};
    std::string artDir = platform::AssetPaths::Default().artDir.string();
    std::string out = "art-sheet.png";
    float scale = 0.5f;
    int sheetWidth = 1800;
    app.add_option("--art", artDir, "folder of SVG files");
    app.add_option("--scale", scale, "drawing scale against the 720x1280 reference");
    app.add_option("--width", sheetWidth, "sheet width in pixels");
    app.add_option("--out", out, "PNG to write");
    CLI11_PARSE(app, argc, argv);

    // The empty cache folder makes Build draw the art afresh and leave no cache entry behind.
    auto atlas = platform::SvgAtlas::Build({artDir, {}, scale, 2048});
    for (const auto& e : atlas.Errors()) std::fprintf(stderr, "%s\n", e.c_str());

    // Lay the sprites out in rows, largest last so the small ones stay easy to find.
    std::vector<std::pair<std::string, platform::AtlasRegion>> sprites(atlas.Regions().begin(), atlas.Regions().end());
    // Regions come out of a map in name order and the sort is stable, so sprites of equal area
    // stay alphabetical.
    std::stable_sort(sprites.begin(), sprites.end(), [](const auto& a, const auto& b) {
        return a.second.width * a.second.height < b.second.width * b.second.height;
    });
    struct Cell {
        int x, y;
    };
    std::vector<Cell> cells;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const auto& [name, r] : sprites) {
        // Narrow sprites still get a cell 110 wide, to leave room for the label.
        const int w = std::max(r.width, 110);
        // With a width of 1800, cells of 110 advance by 122, so the 15th would start at 1720 and
        // need 1842: it wraps, leaving 14 in the row. The x > kGap test keeps a sprite wider than
        // the sheet from leaving an empty row before it.
        if (x + w + kGap > sheetWidth && x > kGap) {
            x = kGap;
            y += rowHeight + kLabelHeight + kGap;
            rowHeight = 0;
        }
        cells.push_back({x, y});
        x += w + kGap;
        rowHeight = std::max(rowHeight, r.height);
    }
    // The last row was not closed by a wrap, so its height and label strip are added here. With no
    // sprites the sheet is still 12 + 0 + 18 + 12 = 42 high.
    const int sheetHeight = y + rowHeight + kLabelHeight + kGap;

    auto* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetWidth, sheetHeight);
    auto* cr = cairo_create(sheet);
    // A checkerboard shows where the art is transparent.
    for (int cy = 0; cy < sheetHeight; cy += 16)
        for (int cx = 0; cx < sheetWidth; cx += 16) {
            const double shade = ((cx / 16 + cy / 16) % 2) ? 0.80 : 0.88;
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, cx, cy, 16, 16);
            cairo_fill(cr);
        }
    cairo_select_font_face(cr, "Lato", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const auto& [name, r] = sprites[i];
        auto* sprite = SpriteSurface(atlas.Pages()[r.page], r);
        cairo_set_source_surface(cr, sprite, cells[i].x, cells[i].y);
        cairo_paint(cr);
        // The context holds its own reference while the surface is its source, so ours can be
        // dropped right after painting.
        cairo_surface_destroy(sprite);
        if (r.slice.Any()) {
            // Dashed lines mark the 9-slice borders.
            cairo_set_source_rgba(cr, 1, 0, 1, 0.8);
            cairo_set_line_width(cr, 1);
            const double dash = 3;
            cairo_set_dash(cr, &dash, 1, 0);
            // The half pixel centres a one-pixel line on a pixel column or row, which keeps it
            // sharp. The lines fall just inside the stretchable middle: width 100 with a right
            // border of 20 puts rr at 79.5, the middle's last column.
            const double l = cells[i].x + r.slice.left + 0.5, t = cells[i].y + r.slice.top + 0.5;
            const double rr = cells[i].x + r.width - r.slice.right - 0.5,
                         b = cells[i].y + r.height - r.slice.bottom - 0.5;
            cairo_move_to(cr, l, cells[i].y);
            cairo_line_to(cr, l, cells[i].y + r.height);
            cairo_move_to(cr, rr, cells[i].y);
            cairo_line_to(cr, rr, cells[i].y + r.height);
            cairo_move_to(cr, cells[i].x, t);
            cairo_line_to(cr, cells[i].x + r.width, t);
            cairo_move_to(cr, cells[i].x, b);
            cairo_line_to(cr, cells[i].x + r.width, b);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
        // Text is placed by its baseline: 13 down in the 18-pixel label strip leaves 5 for
        // descenders.
        cairo_move_to(cr, cells[i].x, cells[i].y + r.height + 13);
        cairo_show_text(cr, name.c_str());
    }
    cairo_destroy(cr);
    const auto status = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), cairo_status_to_string(status));
        return 1;
    }
    std::printf("%zu sprites, %zu problems -> %s\n", sprites.size(), atlas.Errors().size(), out.c_str());
    // Exit code 2 means the sheet was written but some art had problems; 1 means the PNG could not
    // be written.
    return atlas.Errors().empty() ? 0 : 2;
}
