/*
 * Checks how a folder of SVG files becomes texture pages with a named region for each good
 * drawing. Build takes the art folder, a cache folder, a scale and a page size; the tests then
 * compare pixels on the pages with a separate drawing or with known colours. The cache tests share
 * a fixture of three small drawings and build repeatedly on the same folders to see when a stored
 * atlas is reused, drawn again or deleted. The last test takes the pages on to a renderer and
 * turns regions into sprites.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/art/SvgAtlas.h"
#include "tests/kit/FakeRenderer.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/WriteFile.h"

using platform::AtlasRegion;
using platform::RasterImage;
using platform::SliceBorders;
using platform::SvgAtlas;

using testkit::TempDir;
using testkit::WriteFile;

namespace {

// rootExtra is pasted straight after the height attribute, so it must begin with a space.
std::string Svg(int width, int height, const std::string& body, const std::string& rootExtra = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"" + rootExtra + ">" + body + "</svg>";
}

// The rectangle is as large as the picture, so a test may sample any pixel and expect the fill.
std::string FilledRect(int width, int height, const std::string& colour, double opacity = 1) {
    return Svg(width, height,
               "<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" +
                   colour + "\" fill-opacity=\"" + std::to_string(opacity) + "\"/>");
}

struct Rgba {
    int r, g, b, a;
};

// x and y count from the region's corner, and a pixel takes 4 bytes. With a region at (10, 20) on
// a page 256 wide, pixel (8, 8) starts at (28 * 256 + 18) * 4 = 28744. The cast makes the row
// product a size_t, so it cannot overflow an int.
Rgba PixelOf(const SvgAtlas& atlas, const AtlasRegion& region, int x, int y) {
    const RasterImage& page = atlas.Pages()[region.page];
    const auto* p = &page.rgba[(static_cast<std::size_t>(region.y + y) * page.width + region.x + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The same sum for an image on its own, with no region offset.
Rgba PixelOf(const RasterImage& image, int x, int y) {
    const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void ExpectNoOverlaps(const SvgAtlas& atlas) {
    // Copied into a vector so that each pair can be visited once by index.
    std::vector<std::pair<std::string, AtlasRegion>> regions(atlas.Regions().begin(), atlas.Regions().end());
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const auto& [name, a] = regions[i];
        // Stops here on a bad page number, because the next line uses it as an index.
        ASSERT_LT(a.page, static_cast<int>(atlas.Pages().size())) << name;
        const auto& page = atlas.Pages()[a.page];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= page.width && a.y + a.height <= page.height)
            << name << " leaves its page";
        for (std::size_t j = i + 1; j < regions.size(); ++j) {
            const auto& [other, b] = regions[j];
            // Two regions are apart if they lie on different pages or if one ends where the other
            // begins, or earlier, on either axis. Touching is allowed: x 0 with width 10 beside x
            // 10 passes.
            const bool apart = a.page != b.page || a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << name << " overlaps " << other;
        }
    }
}

}  // namespace

// The game's own art: every file packs, none overlaps, and the packed pixels are the drawing's.
class GameArt : public testing::TestWithParam<float> {};

TEST_P(GameArt, PacksEverySvgAsDrawn) {
    const float scale = GetParam();
    const auto atlas = SvgAtlas::Build({BINGO_TEST_ART_DIR, {}, scale, 1024});
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(atlas.Errors().empty()) << atlas.Errors().front();

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BINGO_TEST_ART_DIR)) {
        if (entry.path().extension() != ".svg") continue;
        ++files;
        const auto name = entry.path().stem().string();
        const auto* region = atlas.Find(name);
        ASSERT_NE(region, nullptr) << name;
        // The same file drawn on its own at the same scale is the reference; size, borders and
        // sampled pixels must match it exactly.
        auto direct = platform::RasteriseSvg(ReadFile(entry.path()), scale);
        ASSERT_TRUE(direct) << name << ": " << direct.ErrorText();
        const auto& image = direct.Value().image;
        ASSERT_EQ(region->width, image.width) << name;
        ASSERT_EQ(region->height, image.height) << name;
        EXPECT_EQ(region->slice, direct.Value().slice) << name;
        // The points are fractions of the picture, so they suit any size. Taking them of width - 1
        // keeps them inside: for a width of 41, 0.25 gives x = 10.
        for (auto [fx, fy] : {std::pair{0.5, 0.5}, {0.25, 0.3}, {0.75, 0.7}, {0.1, 0.9}, {0.0, 0.0}}) {
            const int x = static_cast<int>(fx * (image.width - 1)), y = static_cast<int>(fy * (image.height - 1));
            const auto packed = PixelOf(atlas, *region, x, y), drawn = PixelOf(image, x, y);
            EXPECT_TRUE(packed.r == drawn.r && packed.g == drawn.g && packed.b == drawn.b && packed.a == drawn.a)
                << name << " at " << x << "," << y;
        }
    }
    // Each file was found by name above, so equal counts mean that there are no regions beyond
    // them.
    EXPECT_EQ(static_cast<int>(atlas.Regions().size()), files);
    ExpectNoOverlaps(atlas);
}

// Test names may hold only letters, digits and underscores, so 0.75 and 1.5 are given words in
// place of their numbers.
INSTANTIATE_TEST_SUITE_P(Scales, GameArt, testing::Values(0.75f, 1.5f),
                         [](const auto& info) { return info.param < 1 ? std::string("Small") : std::string("Large"); });

struct ColourCase {
    const char* name;
    const char* fill;
    double opacity;
    Rgba expected;
    // GoogleTest finds this by its name and prints the case's name where it would otherwise dump
    // the struct's bytes.
    friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }
};

class StraightAlpha : public testing::TestWithParam<ColourCase> {};

// Cairo hands out premultiplied pixels; left as they are, soft edges would draw dark.
TEST_P(StraightAlpha, KeepsTheColourAtAnyOpacity) {
    const auto& c = GetParam();
    TempDir art;
    WriteFile(art.Path() / "swatch.svg", FilledRect(16, 16, c.fill, c.opacity));
    const auto atlas = SvgAtlas::Build({art.Path(), {}, 1, 256});
    const auto* region = atlas.Find("swatch");
    ASSERT_NE(region, nullptr);
    // The middle of the swatch, away from edges that might be blended.
    const auto p = PixelOf(atlas, *region, 8, 8);
    // Premultiplied 8-bit values keep only about 255/alpha steps of each colour.
    const double slack = c.expected.a ? std::ceil(255.0 / c.expected.a) : 0;
    EXPECT_NEAR(p.r, c.expected.r, slack);
    EXPECT_NEAR(p.g, c.expected.g, slack);
    EXPECT_NEAR(p.b, c.expected.b, slack);
    // Opacity 0.5 comes to 127.5 and 0.25 to 63.75, so one step either way covers the rounding.
    EXPECT_NEAR(p.a, c.expected.a, 1);
}

INSTANTIATE_TEST_SUITE_P(Colours, StraightAlpha,
                         testing::Values(ColourCase{"opaque_red", "#ff0000", 1.0, {255, 0, 0, 255}},
                                         ColourCase{"half_red_stays_red", "#ff0000", 0.5, {255, 0, 0, 128}},
                                         ColourCase{"faint_blue_stays_blue", "#3366cc", 0.25, {0x33, 0x66, 0xcc, 64}},
                                         ColourCase{"invisible_is_all_zero", "#ffffff", 0.0, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SvgAtlas, ScalesNineSliceBordersWithThePicture) {
    TempDir art;
    WriteFile(art.Path() / "panel.svg",
              Svg(100, 100, "<rect width=\"100\" height=\"100\" fill=\"#00f\"/>", " data-slice=\"10 20 30 40\""));
    WriteFile(art.Path() / "even.svg", Svg(50, 50, "<rect width=\"50\" height=\"50\"/>", " data-slice=\"12\""));
    WriteFile(art.Path() / "plain.svg", FilledRect(20, 20, "#0f0"));
    const auto atlas = SvgAtlas::Build({art.Path(), {}, 2, 512});
    ASSERT_TRUE(atlas.Errors().empty());
    // At scale 2 the four numbers double one by one and keep their order. A single number stands
    // for all four sides, so 12 becomes 24 on each, and a drawing without the attribute has no
    // borders.
    EXPECT_EQ(atlas.Find("panel")->slice, (SliceBorders{20, 40, 60, 80}));
    EXPECT_EQ(atlas.Find("even")->slice, (SliceBorders{24, 24, 24, 24}));
    EXPECT_FALSE(atlas.Find("plain")->slice.Any());
    EXPECT_EQ(atlas.Find("panel")->width, 200);
}

TEST(SvgAtlas, SpillsOntoNewPagesAndGivesAHugePictureItsOwn) {
    TempDir art;
    for (int i = 0; i < 12; ++i)
        WriteFile(art.Path() / ("tile" + std::to_string(i) + ".svg"), FilledRect(30, 30, "#f80"));
    WriteFile(art.Path() / "huge.svg", FilledRect(150, 40, "#08f"));
    // A page of 64 holds at most four tiles of 30, two by two, so twelve tiles need at least three
    // pages. The page for the huge picture makes four, which is the count checked below.
    const auto atlas = SvgAtlas::Build({art.Path(), {}, 1, 64});
    ASSERT_TRUE(atlas.Errors().empty());
    EXPECT_EQ(atlas.Regions().size(), 13u);
    ExpectNoOverlaps(atlas);
    const auto* huge = atlas.Find("huge");
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(atlas.Pages()[huge->page].width, 150);
    EXPECT_GT(atlas.Pages().size(), 3u);
    // The last pixel of the 150 by 40 picture, which would be lost if it had been cut to the page
    // size.
    const auto p = PixelOf(atlas, *huge, 149, 39);
    EXPECT_EQ(p.b, 255);
    EXPECT_EQ(p.a, 255);
}

// A bad file must not cost the player the rest of the art, and must say which file it was.
TEST(SvgAtlas, NamesEachBrokenFileAndLoadsTheRest) {
    TempDir art, cache;
    WriteFile(art.Path() / "good.svg", FilledRect(10, 10, "#0f0"));
    const auto broken =
        WriteFile(art.Path() / "broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"><rect");
    const auto sizeless = WriteFile(art.Path() / "sizeless.svg",
                                    "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>");
    // A border of 6 on both sides takes 12 of a picture 10 wide, so the centre would have a
    // negative size.
    const auto badSlice =
        WriteFile(art.Path() / "badslice.svg", Svg(10, 10, "<rect width=\"10\" height=\"10\"/>", " data-slice=\"6\""));
    // A file that is not an SVG is passed over in silence; it is not among the three errors
    // expected below.
    WriteFile(art.Path() / "notes.txt", "not art");

    // The second round starts from the cache written by the first. The errors must come back with
    // it, or bad files would be reported only on a cold start.
    for (bool warm : {false, true}) {
        SCOPED_TRACE(warm ? "warm" : "cold");
        const auto atlas = SvgAtlas::Build({art.Path(), cache.Path(), 1, 256});
        EXPECT_EQ(atlas.LoadedFromCache(), warm);
        ASSERT_NE(atlas.Find("good"), nullptr);
        EXPECT_EQ(atlas.Find("broken"), nullptr);
        EXPECT_EQ(atlas.Find("notes"), nullptr);
        ASSERT_EQ(atlas.Errors().size(), 3u);
        // Searches every message for the file's full path, so the order of the errors does not
        // matter.
        auto mentions = [&](const std::filesystem::path& file) {
            return std::any_of(atlas.Errors().begin(), atlas.Errors().end(),
                               [&](const std::string& e) { return e.find(file.string()) != std::string::npos; });
        };
        EXPECT_TRUE(mentions(broken));
        EXPECT_TRUE(mentions(sizeless));
        EXPECT_TRUE(mentions(badSlice));
    }
}

TEST(SvgAtlas, MissingFolderIsAnErrorNotACrash) {
    TempDir art;
    const auto atlas = SvgAtlas::Build({art.Path() / "nowhere", {}, 1, 256});
    EXPECT_TRUE(atlas.Regions().empty());
    // A missing folder gives one error, not an exception, and the message has to name the folder.
    ASSERT_EQ(atlas.Errors().size(), 1u);
    EXPECT_NE(atlas.Errors()[0].find("nowhere"), std::string::npos);
}

class AtlasCacheTest : public testing::Test {
protected:
    // Between them the drawings have half-transparent pixels, slice borders and plain opaque
    // colour, so a stored atlas has to bring back each of these.
    void SetUp() override {
        WriteFile(art.Path() / "red.svg", FilledRect(20, 10, "#ff0000", 0.5));
        WriteFile(art.Path() / "panel.svg",
                  Svg(40, 40, "<rect width=\"40\" height=\"40\" fill=\"#00f\"/>", " data-slice=\"8\""));
        WriteFile(art.Path() / "green.svg", FilledRect(12, 30, "#00ff00"));
    }
    // The page size is fixed, so within these tests a new key can come only from the scale or from
    // the art.
    SvgAtlas Build(float scale = 1) const { return SvgAtlas::Build({art.Path(), cache.Path(), scale, 256}); }

    // GoogleTest makes a new fixture for each test, so the cache starts empty and the first Build
    // is a cold one.
    TempDir art, cache;
};

TEST_F(AtlasCacheTest, WarmStartDrawsNothingAndGivesTheSameAtlas) {
    const auto cold = Build();
    EXPECT_FALSE(cold.LoadedFromCache());
    EXPECT_EQ(cold.RasterisedCount(), 3);

    const auto warm = Build();
    EXPECT_TRUE(warm.LoadedFromCache());
    EXPECT_EQ(warm.RasterisedCount(), 0);
    EXPECT_EQ(warm.Key(), cold.Key());
    EXPECT_EQ(warm.Regions(), cold.Regions());
    // The loop below indexes both lists by the same number, so it may run only if they are equally
    // long.
    ASSERT_EQ(warm.Pages().size(), cold.Pages().size());
    for (std::size_t i = 0; i < cold.Pages().size(); ++i) {
        EXPECT_EQ(warm.Pages()[i].width, cold.Pages()[i].width);
        EXPECT_EQ(warm.Pages()[i].height, cold.Pages()[i].height);
        // Compared inside EXPECT_TRUE so that a failure prints the page number and not the whole
        // pixel buffer.
        EXPECT_TRUE(warm.Pages()[i].rgba == cold.Pages()[i].rgba) << "page " << i;
    }
}

TEST_F(AtlasCacheTest, ChangedSvgChangesTheKeyAndIsDrawnAgain) {
    const auto before = Build();
    // Only the colour changes. The new text is as long as the old, so name and file size stay the
    // same and cannot be what tells the two apart.
    WriteFile(art.Path() / "green.svg", FilledRect(12, 30, "#0000ff"));
    const auto after = Build();
    EXPECT_NE(after.Key(), before.Key());
    EXPECT_FALSE(after.LoadedFromCache());
    // One file changed but three are drawn: an atlas is stored and replaced as a whole.
    EXPECT_EQ(after.RasterisedCount(), 3);
    EXPECT_EQ(PixelOf(after, *after.Find("green"), 5, 5).b, 255);
    EXPECT_EQ(PixelOf(after, *after.Find("green"), 5, 5).g, 0);

    WriteFile(art.Path() / "extra.svg", FilledRect(5, 5, "#fff"));
    const auto added = Build();
    // A new file must miss the cache too, or it would stay invisible until some other drawing
    // changed.
    EXPECT_FALSE(added.LoadedFromCache());
    EXPECT_NE(added.Find("extra"), nullptr);
}

TEST_F(AtlasCacheTest, EachScaleHasItsOwnEntry) {
    const auto small = Build(1);
    const auto large = Build(2);
    EXPECT_NE(small.Key(), large.Key());
    EXPECT_FALSE(large.LoadedFromCache());
    EXPECT_EQ(large.Find("green")->height, 60);
    // Both sizes must still be there: storing the large atlas may not replace the small one.
    EXPECT_TRUE(Build(1).LoadedFromCache());
    EXPECT_TRUE(Build(2).LoadedFromCache());
}

// The cache keeps the sizes played last; each start deletes the rest.
TEST_F(AtlasCacheTest, KeepsTheThreeSizesUsedLast) {
    auto entries = [this] {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(cache.Path()))
            names.insert(e.path().filename().string());
        return names;
    };
    // An entry's file name is made from the atlas key, which lets the test tell which sizes are
    // left.
    auto file = [this](const SvgAtlas& atlas) { return "atlas-" + atlas.Key() + ".bin"; };
    // Three sizes of earlier runs, an hour apart.
    std::vector<std::string> earlier;
    const auto now = std::filesystem::file_time_type::clock::now();
    // The scales are 1, 1.25 and 1.5, set back by 3, 2 and 1 hours. The times are set by hand
    // because the builds follow each other too closely to give a clear order.
    for (int i = 0; i < 3; ++i) {
        earlier.push_back(file(Build(1 + i * 0.25f)));
        std::filesystem::last_write_time(cache.Path() / earlier.back(), now - std::chrono::hours(3 - i));
    }
    EXPECT_EQ(entries().size(), 3u);
    // The oldest size is played again, then a fourth one: the size unused longest goes.
    EXPECT_TRUE(Build(1).LoadedFromCache());
    const auto fourth = file(Build(2));
    // Reusing scale 1 must renew its time. Otherwise its entry, 3 hours old, would be deleted here
    // in place of the one for 1.25, which is 2 hours old.
    EXPECT_EQ(entries(), (std::set<std::string>{earlier[0], earlier[2], fourth}));
    EXPECT_TRUE(Build(1).LoadedFromCache());
    // This size was deleted above, so it has to be drawn again. The check comes last because the
    // build stores a new entry and so changes what the cache holds.
    EXPECT_FALSE(Build(1.25f).LoadedFromCache());
}

TEST_F(AtlasCacheTest, DamagedEntryIsDrawnAgain) {
    const auto cold = Build();
    const auto file = cache.Path() / ("atlas-" + cold.Key() + ".bin");
    ASSERT_TRUE(std::filesystem::exists(file));
    // The first round keeps only 100 bytes and the second none. Each rebuild must also put a whole
    // entry back: the next round cuts the same file again, and the build after the loop has to be
    // warm.
    for (auto size : {std::uintmax_t{100}, std::uintmax_t{0}}) {
        std::filesystem::resize_file(file, size);
        const auto rebuilt = Build();
        EXPECT_FALSE(rebuilt.LoadedFromCache()) << "truncated to " << size;
        EXPECT_EQ(rebuilt.Regions(), cold.Regions());
    }
    EXPECT_TRUE(Build().LoadedFromCache());
}

TEST_F(AtlasCacheTest, UnwritableCacheStillGivesAnAtlas) {
    TempDir blocker;
    // The cache path lies below a plain file, so the folder cannot be created whatever rights the
    // test runs with.
    const auto notADir = WriteFile(blocker.Path() / "file", "x");
    const auto atlas = SvgAtlas::Build({art.Path(), notADir / "cache", 1, 256});
    // Trouble with the cache is not listed here; a caller still gets the full atlas.
    EXPECT_TRUE(atlas.Errors().empty());
    EXPECT_EQ(atlas.Regions().size(), 3u);
}

TEST(SvgAtlas, HandsOutSpritesOnTheUploadedTextures) {
    TempDir art;
    for (int i = 0; i < 6; ++i)
        WriteFile(art.Path() / ("tile" + std::to_string(i) + ".svg"), FilledRect(40, 40, "#f80"));
    WriteFile(art.Path() / "panel.svg",
              Svg(60, 30, "<rect width=\"60\" height=\"30\" fill=\"#00f\"/>", " data-slice=\"10 5 10 5\""));
    // At scale 1.5 a tile is 60 pixels wide and a page of 128 holds at most four, so six tiles
    // need a second page. With one page, a wrong page number in a sprite could go unnoticed.
    const auto atlas = SvgAtlas::Build({art.Path(), {}, 1.5f, 128});
    testkit::FakeRenderer renderer;
    // The textures come back in page order, so a region's page number also serves as the index of
    // its texture.
    const auto textures = atlas.Upload(renderer);
    ASSERT_EQ(textures.size(), atlas.Pages().size());
    ASSERT_GT(textures.size(), 1u);
    for (std::size_t i = 0; i < textures.size(); ++i) {
        EXPECT_EQ(renderer.textures[i].width, atlas.Pages()[i].width);
        EXPECT_TRUE(renderer.textures[i].rgba == atlas.Pages()[i].rgba);
    }

    const auto panel = atlas.SpriteFor("panel", textures);
    const auto* region = atlas.Find("panel");
    ASSERT_TRUE(panel.IsValid());
    EXPECT_EQ(panel.texture, textures[region->page]);
    EXPECT_EQ(panel.rect, region->Source());
    // 10 and 5 at scale 1.5 give 15 and 7.5, and the half is rounded up to 8.
    EXPECT_EQ(panel.borders, (engine::SpriteBorders{15, 8, 15, 8}));
    // Layout works in reference units whatever the window's scale.
    EXPECT_EQ(panel.Size(), (engine::Vec2{60, 30}));
    EXPECT_FALSE(atlas.SpriteFor("nothing", textures).IsValid());
    // A known name without its texture must give an invalid sprite, not a read past the end of the
    // list.
    EXPECT_FALSE(atlas.SpriteFor("panel", {}).IsValid());
}
