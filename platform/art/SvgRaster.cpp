/*
 * Turns SVG text into straight-alpha RGBA pixels plus the 9-slice borders declared on its root
 * element. RasteriseSvg parses with librsvg, derives the pixel size from the intrinsic size and
 * the scale, reads and adjusts the borders, and only then creates a cairo surface and draws, so
 * bad sizes and borders fail before the large allocation. Failures come back as text in ErrorOr,
 * and the handle, surface and context sit in unique_ptr, so an early return releases them.
 */
#include "platform/art/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <regex>
#include <sstream>

namespace platform {
namespace {

// Larger pictures than this are a mistake in the art, not something to allocate for.
constexpr int kMaxSide = 8192;

struct GObjectDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes ownership of the error: the text is copied out before g_error_free, which frees the
// message too. The fallback covers a failure that set no error.
std::string TakeMessage(GError* error, const char* fallback) {
    if (!error) return fallback;
    std::string message = error->message;
    g_error_free(error);
    return message;
}

// Reads `data-slice` from the root element only, so a nested element cannot change it.
// Borders are checked in the art's own units, so a picture is valid at every scale or at none.
base::ErrorOr<SliceBorders> ReadSliceBorders(std::string_view svg, double width, double height, float scale) {
    auto start = svg.find("<svg");
    // A missing tag or attribute is not an error; such a picture just has zero borders.
    if (start == std::string_view::npos) return SliceBorders{};
    auto end = svg.find('>', start);
    std::string root(svg.substr(start, end == std::string_view::npos ? svg.size() - start : end - start));
    // Static, so the pattern is compiled once. The leading \s keeps a longer attribute name that
    // merely ends in data-slice from matching.
    static const std::regex attribute(R"re(\sdata-slice\s*=\s*"([^"]*)")re");
    std::smatch match;
    if (!std::regex_search(root, match, attribute)) return SliceBorders{};
    std::istringstream in(match[1].str());
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    // Reading stops at the end of the text or at the first thing that is not a number; without eof
    // it was the latter, so "4 x" is refused although one number was read.
    if (!in.eof() || (v.size() != 1 && v.size() != 4) ||
        std::any_of(v.begin(), v.end(), [](double x) { return x < 0; }))
        return base::Error{"data-slice needs one or four non-negative numbers, got \"" + match[1].str() + "\""};
    if (v.size() == 1) v.assign(4, v[0]);
    // A sum equal to the size is refused too: borders of 16 and 16 on art 32 wide leave nothing
    // between them.
    if (v[0] + v[2] >= width || v[1] + v[3] >= height)
        return base::Error{"data-slice borders leave no middle to stretch"};
    auto px = [scale](double x) { return static_cast<int>(std::lround(x * scale)); };
    return SliceBorders{px(v[0]), px(v[1]), px(v[2]), px(v[3])};
}

// Rounding at a small scale may eat the middle; give it back one texel, taken from the larger side.
void KeepMiddle(int& low, int& high, int size) {
    while (low + high >= size) (low >= high ? low : high) -= 1;
}

// Cairo keeps premultiplied native-endian ARGB; the renderers want straight RGBA.
void CopyStraightAlpha(cairo_surface_t* surface, RasterImage& image) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so each row start is found through the stride and not through width
    // * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    std::uint8_t* out = image.rgba.data();
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // Zero alpha would divide by zero below, so the texel becomes transparent black.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Divides by alpha with rounding: c = 64 at a = 128 gives (64 * 255 + 64) / 128 = 128.
            auto straight = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out[0] = straight((p >> 16) & 0xff);
            out[1] = straight((p >> 8) & 0xff);
            out[2] = straight(p & 0xff);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
}

}  // namespace

base::ErrorOr<SvgSprite> RasteriseSvg(std::string_view svg, float scale) {
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0)) return base::Error{"scale must be above zero"};
    SvgSprite result;
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    if (!handle) return base::Error{TakeMessage(error, "not an SVG document")};
    gdouble width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height))
        return base::Error{"the root element needs a width and a height"};
    RasterImage& image = result.image;
    image.width = static_cast<int>(std::lround(width * scale));
    image.height = static_cast<int>(std::lround(height * scale));
    if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide)
        return base::Error{"drawn size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                           " is out of range"};
    auto slice = ReadSliceBorders(svg, width, height, scale);
    if (!slice) return base::Error{slice.ErrorText()};
    result.slice = slice.Value();
    // Borders of 1 and 1 on art 3 wide at scale 0.5 round to 1 and 1 in an image 2 wide, so the
    // left one drops to 0. The size check above guarantees at least 1 pixel, which lets the loop
    // end before a border goes negative.
    KeepMiddle(result.slice.left, result.slice.right, image.width);
    KeepMiddle(result.slice.top, result.slice.bottom, image.height);

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    std::unique_ptr<cairo_t, CairoDeleter> cairo(cairo_create(surface.get()));
    // librsvg fits the document into this viewport, which is how the scale takes effect.
    const RsvgRectangle viewport{0, 0, static_cast<double>(image.width), static_cast<double>(image.height)};
    if (!rsvg_handle_render_document(handle.get(), cairo.get(), &viewport, &error))
        return base::Error{TakeMessage(error, "could not be drawn")};
    // Pending drawing must reach the surface memory before its bytes are read directly.
    cairo_surface_flush(surface.get());
    CopyStraightAlpha(surface.get(), image);
    return result;
}

}  // namespace platform
