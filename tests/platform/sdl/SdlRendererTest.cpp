/*
 * Draws small scenes with SdlRenderer into a 200 by 200 offscreen target and compares the pixels
 * read back with colours worked out by hand. The fixture opens a black frame before each test
 * body; the test draws, then Finish ends the frame and fills the buffer that At and LitBounds
 * read, so neither may be used before Finish. Further tests hold NullRenderer to the same text
 * measurements and count its draw calls, and check that a font that can't be loaded is named in
 * the error.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sdl/NullRenderer.h"
#include "platform/sdl/PngWriter.h"
#include "tests/kit/TempDir.h"

namespace platform {
namespace {

// Both fonts come from the system's font directories, so they must be installed there or SetUp
// fails.
const char* kLato = "/usr/share/fonts/truetype/lato/Lato-Regular.ttf";
const char* kQuicksand = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
const engine::Color kBlack{0, 0, 0, 255};
const engine::Color kWhite{255, 255, 255, 255};

engine::TextStyle Style(const char* font, float size, engine::Color color = kWhite, float outline = 0,
                        engine::Color outlineColor = kBlack) {
    return {font, size, color, outline, outlineColor};
}

// Draws one frame offscreen and reads it back.
class OffscreenFrame : public testing::Test {
protected:
    // The frame is already open when a test body starts. A test that needs another background, or
    // several frames, calls BeginFrame again.
    void SetUp() override {
        auto made = SdlRenderer::Offscreen(200, 200);
        ASSERT_TRUE(made) << made.ErrorText();
        _renderer = made.Release();
        ASSERT_TRUE(_renderer->RegisterFont("Lato", kLato));
        ASSERT_TRUE(_renderer->RegisterFont("Quicksand", kQuicksand));
        // Opaque white texels make a sprite come out in exactly its tint, so a test can read the
        // tint back as the pixel colour.
        std::vector<std::uint8_t> white(4 * 4 * 4, 255);
        _white = _renderer->CreateTexture(4, 4, white.data());
        _renderer->BeginFrame(kBlack);
    }

    void Finish() {
        _renderer->EndFrame();
        // This also sets _width and _height, which At needs to find a row; until then both are 0
        // and the buffer is empty.
        ASSERT_TRUE(_renderer->ReadPixels(_pixels, _width, _height));
        ASSERT_EQ(_width, 200);
        ASSERT_EQ(_height, 200);
    }

    engine::Color At(int x, int y) const {
        // Rows are packed without padding, four bytes to a pixel: at width 200, At(5, 1) starts at
        // byte (200 + 5) * 4 = 820.
        const auto* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    void Sprite(engine::Rect dst, engine::Color tint, float rotation = 0) {
        _renderer->DrawSprite({_white, {0, 0, 4, 4}, dst, tint, rotation, {0.5f, 0.5f}});
    }

    // The box around every pixel brighter than the background.
    engine::Rect LitBounds() const {
        // The box starts inside out, so the first lit pixel sets all four sides. If x1 is still -1
        // at the end, nothing was lit and the empty rectangle is returned.
        int x0 = _width, y0 = _height, x1 = -1, y1 = -1;
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                auto c = At(x, y);
                // The three channels must add up to 30 or more, which leaves out the faintest edge
                // smoothing. This works for frames with a black background.
                if (c.r + c.g + c.b < 30) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        if (x1 < 0) return {};
        // Both ends are lit pixels, hence the + 1: a single lit pixel gives a box of 1 by 1.
        return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    }

    std::unique_ptr<SdlRenderer> _renderer;
    int _white = -1;
    std::vector<std::uint8_t> _pixels;
    int _width = 0, _height = 0;
};

MATCHER_P2(NearColor, expected, tolerance, "") {
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    *result_listener << "is (" << int(arg.r) << "," << int(arg.g) << "," << int(arg.b) << "," << int(arg.a) << ")";
    // Alpha is printed on a failure but not compared, so a test that cares about it has to check
    // it separately.
    return close(arg.r, expected.r) && close(arg.g, expected.g) && close(arg.b, expected.b);
}

TEST_F(OffscreenFrame, SpritesAreTintedFadedAndRotatedAroundTheirPivot) {
    Sprite({10, 10, 20, 20}, {0, 0, 255, 255});
    Sprite({40, 10, 20, 20}, {255, 0, 0, 128});
    Sprite({80, 90, 80, 10}, {0, 255, 0, 255}, 90);  // a horizontal bar stood upright
    Finish();
    EXPECT_THAT(At(20, 20), NearColor(engine::Color{0, 0, 255, 255}, 0));
    EXPECT_THAT(At(5, 5), NearColor(kBlack, 0));
    // Red 255 at alpha 128 over black gives 128; the tolerance allows for rounding in the blend.
    EXPECT_THAT(At(50, 20), NearColor(engine::Color{128, 0, 0, 255}, 2));
    // The bar's centre is (120, 95). Turned by 90 degrees it covers x 115 to 125 and y 55 to 135,
    // so these two points are lit while its former ends at x 90 and 150 are black.
    EXPECT_THAT(At(120, 60), NearColor(engine::Color{0, 255, 0, 255}, 0));
    EXPECT_THAT(At(120, 130), NearColor(engine::Color{0, 255, 0, 255}, 0));
    EXPECT_THAT(At(90, 95), NearColor(kBlack, 0));
    EXPECT_THAT(At(150, 95), NearColor(kBlack, 0));
}

TEST_F(OffscreenFrame, StraightAlphaTexelsBlendWithoutDarkEdges) {
    const std::uint8_t halfRed[] = {255, 0, 0, 128};
    int texture = _renderer->CreateTexture(1, 1, halfRed);
    _renderer->BeginFrame(kWhite);
    _renderer->DrawSprite({texture, {0, 0, 1, 1}, {0, 0, 50, 50}, kWhite, 0, {0.5f, 0.5f}});
    Finish();
    // Red stays 255 because texel and background both have it in full, and green and blue drop to
    // 255 * (1 - 128 / 255) = 127. Multiplying the colour by its alpha twice would pull red down
    // to about 191.
    EXPECT_THAT(At(25, 25), NearColor(engine::Color{255, 127, 127, 255}, 2));
}

// Texel-for-texel, scaled and rotated draws take different paths; each must blend a
// translucent texel as the exact straight-alpha formula does and leave an opaque frame opaque.
TEST_F(OffscreenFrame, TranslucentTexelsBlendExactlyOnEveryPath) {
    const std::uint8_t texel[] = {200, 100, 50, 128};
    int texture = _renderer->CreateTexture(1, 1, texel);
    struct Case {
        const char* path;
        engine::Rect dst;
        engine::Color tint;
        float rotation;
    };
    const Case cases[] = {{"texel for texel", {10, 10, 1, 1}, kWhite, 0},
                          {"scaled", {30, 30, 40, 40}, kWhite, 0},
                          {"rotated", {100, 30, 40, 40}, kWhite, 30},
                          {"rotated and tinted", {30, 120, 40, 40}, {255, 255, 255, 200}, 60}};
    _renderer->BeginFrame({20, 40, 60, 255});
    for (const auto& c : cases) _renderer->DrawSprite({texture, {0, 0, 1, 1}, c.dst, c.tint, c.rotation, {0.5f, 0.5f}});
    Finish();
    for (const auto& c : cases) {
        // The texel's alpha times the tint's, both as fractions. For the tint of alpha 200 this is
        // about 0.394, so red becomes 200 * 0.394 + 20 * 0.606, rounded to 91. The tints are all
        // white, so their colour can stay out of the formula.
        double a = 128.0 * c.tint.a / 255 / 255;
        auto mix = [&](int texelValue, int background) { return std::lround(texelValue * a + background * (1 - a)); };
        engine::Color expected{std::uint8_t(mix(200, 20)), std::uint8_t(mix(100, 40)), std::uint8_t(mix(50, 60)), 255};
        auto centre = At(static_cast<int>(c.dst.x + c.dst.w / 2), static_cast<int>(c.dst.y + c.dst.h / 2));
        EXPECT_THAT(centre, NearColor(expected, 1)) << c.path;
        // NearColor ignores alpha, so the frame staying opaque is checked here.
        EXPECT_EQ(centre.a, 255) << c.path;
    }
}

// Draws go straight onto the frame or through SDL's queue; either way they keep their order
// and their clip.
TEST_F(OffscreenFrame, SpritesOnEveryPathKeepTheClipAndTheDrawingOrder) {
    struct Case {
        const char* path;
        engine::Rect dst;
        engine::Color tint;
        float rotation;
    };
    const Case cases[] = {{"texel for texel", {0, 0, 4, 4}, kWhite, 0},
                          {"tinted", {0, 0, 4, 4}, {0, 255, 0, 255}, 0},
                          {"scaled", {0, 0, 30, 30}, kWhite, 0},
                          {"rotated", {0, 0, 30, 30}, {255, 255, 0, 255}, 45}};
    for (const auto& c : cases) {
        // Every case starts a fresh frame, so a sprite left over from the previous path can't make
        // this one pass.
        _renderer->BeginFrame(kBlack);
        _renderer->FillRect({0, 0, 200, 200}, {0, 0, 255, 255});
        // The clip holds the four pixels at 100 and 101. Each sprite is centred on their shared
        // corner (101, 101) and is large enough to cover them all, even when rotated.
        _renderer->PushClip({100, 100, 2, 2});
        engine::Rect dst{101 - c.dst.w / 2, 101 - c.dst.h / 2, c.dst.w, c.dst.h};
        _renderer->DrawSprite({_white, {0, 0, 4, 4}, dst, c.tint, c.rotation, {0.5f, 0.5f}});
        _renderer->PopClip();
        // If a path painted its sprite later than it was asked to, the sprite would cover this
        // red.
        _renderer->FillRect({101, 100, 1, 2}, {255, 0, 0, 255});  // over the sprite's right half
        Finish();
        EXPECT_THAT(At(100, 100), NearColor(c.tint, 0)) << c.path;
        EXPECT_THAT(At(101, 101), NearColor(engine::Color{255, 0, 0, 255}, 0)) << c.path;
        // One pixel just outside each side of the clip: left, above, right and below. Each must
        // still show the blue fill.
        for (auto [x, y] : {std::pair{99, 100}, {100, 99}, {102, 101}, {101, 102}})
            EXPECT_THAT(At(x, y), NearColor(engine::Color{0, 0, 255, 255}, 0)) << c.path << " at " << x << "," << y;
    }
}

TEST_F(OffscreenFrame, NestedClipsIntersect) {
    _renderer->PushClip({0, 0, 100, 100});
    // The overlap runs from 50 to 100 both ways, so (75, 75) turns red, while (25, 75), inside
    // just the outer clip, and (120, 120), inside just the inner one, stay black.
    _renderer->PushClip({50, 50, 100, 100});
    _renderer->FillRect({0, 0, 200, 200}, {255, 0, 0, 255});
    _renderer->PopClip();
    // One pop must bring back the outer clip, not remove clipping altogether: this square shows
    // and the next one doesn't.
    _renderer->FillRect({0, 0, 20, 20}, {0, 255, 0, 255});
    _renderer->FillRect({150, 0, 20, 20}, {0, 255, 0, 255});  // outside the outer clip
    _renderer->PushClip({0, 0, 100, 100});
    // The empty overlap has to remain a clip. If it were taken for no clip at all, the fill below
    // would turn the whole output blue.
    _renderer->PushClip({150, 150, 10, 10});  // no overlap: nothing may be drawn
    _renderer->FillRect({0, 0, 200, 200}, {0, 0, 255, 255});
    _renderer->PopClip();
    _renderer->PopClip();
    _renderer->PopClip();
    _renderer->FillRect({190, 190, 10, 10}, kWhite);  // every clip popped: the whole output again
    Finish();
    EXPECT_THAT(At(75, 75), NearColor(engine::Color{255, 0, 0, 255}, 0));
    EXPECT_THAT(At(25, 75), NearColor(kBlack, 0));
    EXPECT_THAT(At(120, 120), NearColor(kBlack, 0));
    EXPECT_THAT(At(10, 10), NearColor(engine::Color{0, 255, 0, 255}, 0));
    EXPECT_THAT(At(160, 10), NearColor(kBlack, 0));
    EXPECT_THAT(At(155, 155), NearColor(kBlack, 0));
    EXPECT_THAT(At(195, 195), NearColor(kWhite, 0));
}

TEST_F(OffscreenFrame, TextFillsTheMeasuredBoxInItsColour) {
    auto style = Style("Quicksand", 40, {255, 200, 0, 255});
    auto size = _renderer->MeasureText(style, "B-12");
    _renderer->DrawText(style, "B-12", {30, 50});
    Finish();
    auto lit = LitBounds();
    ASSERT_GT(lit.w, 0);
    EXPECT_GE(lit.x, 30);
    EXPECT_GE(lit.y, 50);
    EXPECT_LE(lit.x + lit.w, 30 + size.x);
    EXPECT_LE(lit.y + lit.h, 50 + size.y);
    // The checks above would also pass for a measured box that is far too big; this one asks the
    // text to fill more than half its width.
    EXPECT_GT(lit.w, size.x / 2);
    // Counts exact matches, so smoothed edge pixels, which are mixed with black, are left out.
    int yellow = 0;
    for (int y = 50; y < 50 + size.y; ++y)
        for (int x = 30; x < 30 + size.x; ++x) yellow += At(x, y) == engine::Color{255, 200, 0, 255};
    EXPECT_GT(yellow, 50) << "solid glyph cores carry the text colour exactly";
}

// Fails if the stretch is ignored (the run drawn at its own size) or applied to the rim's inset
// but not the run.
TEST_F(OffscreenFrame, StretchedTextFillsItsStretchedBox) {
    auto style = Style("Quicksand", 30, kWhite, 2, {255, 0, 0, 255});
    style.stretch = 2;
    // The measured size does not include the stretch, so the checks below double it themselves.
    auto size = _renderer->MeasureText(style, "B-12");
    _renderer->DrawText(style, "B-12", {10, 40});
    Finish();
    auto lit = LitBounds();
    // Text drawn at its own size is at most about size.x wide and fails here. The factor 0.8
    // leaves room for the blank margins beside the glyphs, and the + 1 below for a pixel of
    // smoothing.
    EXPECT_GT(lit.w, size.x * 2 * 0.8f);
    EXPECT_LE(lit.x + lit.w, 10 + size.x * 2 + 1);
    EXPECT_LE(lit.y + lit.h, 40 + size.y * 2 + 1);
}

TEST_F(OffscreenFrame, OutlinedTextGrowsByTheRimAndShowsBothColours) {
    auto plain = Style("Lato", 32);
    engine::TextStyle outlined = plain;
    outlined.outlineWidth = 3;
    outlined.outlineColor = {255, 0, 0, 255};
    auto inner = _renderer->MeasureText(plain, "Bingo");
    auto outer = _renderer->MeasureText(outlined, "Bingo");
    // The rim of 3 is added on both sides, so each direction grows by 6.
    EXPECT_EQ(outer.x, inner.x + 6);
    EXPECT_EQ(outer.y, inner.y + 6);
    _renderer->DrawText(outlined, "Bingo", {10, 10});
    Finish();
    int white = 0, red = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            white += At(x, y) == kWhite;
            red += At(x, y) == engine::Color{255, 0, 0, 255};
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(red, 20);
    auto lit = LitBounds();
    EXPECT_LE(lit.x + lit.w, 10 + outer.x);
    EXPECT_LE(lit.y + lit.h, 10 + outer.y);
}

TEST_F(OffscreenFrame, CachedTintsAndTextLookTheSameInEveryFrame) {
    std::vector<std::vector<std::uint8_t>> frames;
    // The first frame has to build the tinted sprites and the text run, and the later ones can
    // reuse them. The frames are compared byte for byte, so a cached copy may not differ even by
    // rounding.
    for (int frame = 0; frame < 3; ++frame) {
        _renderer->BeginFrame(kBlack);
        Sprite({10, 10, 20, 20}, {0, 0, 255, 255});
        Sprite({40, 10, 30, 30}, {255, 0, 0, 200}, 45);
        _renderer->DrawText(Style("Lato", 30, {0, 255, 0, 255}), "75", {10, 100});
        Finish();
        frames.push_back(_pixels);
    }
    EXPECT_THAT(At(20, 20), NearColor(engine::Color{0, 0, 255, 255}, 0));
    EXPECT_THAT(At(55, 25), NearColor(engine::Color{200, 0, 0, 255}, 2));
    // The sprites alone reach from about y 4 to 46. A box more than 60 high therefore proves that
    // the text at y 100 was drawn too.
    EXPECT_GT(LitBounds().h, 60);
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);
}

TEST_F(OffscreenFrame, TextRunsAreReusedAcrossColoursAndBoundedInNumber) {
    // Fifty colours and alphas of the same text and size must share one run, so the colour can't
    // be part of what a run is looked up by. With i up to 49 the green reaches 245 and the alpha
    // falls to 206, so neither wraps.
    for (int i = 0; i < 50; ++i)
        _renderer->DrawText(Style("Lato", 24, {255, std::uint8_t(i * 5), 0, std::uint8_t(255 - i)}), "Coins", {0, 0});
    EXPECT_EQ(_renderer->CachedTextRuns(), 1u);
    // Every number is a different text, so this asks for 20 runs more than fit. The count must
    // stop at the capacity, which means older runs, such as "Coins", make room.
    for (std::size_t i = 0; i < SdlRenderer::textRunCapacity + 20; ++i)
        _renderer->DrawText(Style("Lato", 24), std::to_string(i), {0, 0});
    EXPECT_EQ(_renderer->CachedTextRuns(), SdlRenderer::textRunCapacity);
    Finish();
}

TEST_F(OffscreenFrame, TheFrameWritesToAPngThatReadsBackTheSame) {
    // Green on the left and black on the right, so swapped channels or shifted columns would show
    // after reading back.
    _renderer->FillRect({0, 0, 100, 200}, {10, 200, 30, 255});
    Finish();
    testkit::TempDir dir;
    auto path = (dir.Path() / "shot.png").string();
    auto written = PngWriter::Write(path, _pixels, _width, _height);
    ASSERT_TRUE(written) << written.ErrorText();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // IMG_Load chooses the pixel format by the file, so the surface is converted before single
    // bytes are compared.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(rgba->w, 200);
    ASSERT_EQ(rgba->h, 200);
    // A surface's rows may be padded, so row 100 is found through the pitch and not as width * 4.
    // Pixels 50 and 150 lie on either side of the colour edge at x 100.
    auto* row = static_cast<std::uint8_t*>(rgba->pixels) + 100 * rgba->pitch;
    EXPECT_EQ(std::vector<int>(row + 50 * 4, row + 50 * 4 + 4), (std::vector<int>{10, 200, 30, 255}));
    EXPECT_EQ(std::vector<int>(row + 150 * 4, row + 150 * 4 + 4), (std::vector<int>{0, 0, 0, 255}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    // Write does not create missing directories; it returns an error.
    EXPECT_FALSE(PngWriter::Write((dir.Path() / "no" / "such" / "dir.png").string(), _pixels, _width, _height));
}

TEST(NullRenderer, MeasuresTextExactlyAsTheSdlRenderer) {
    NullRenderer null;
    // Both renderers must agree to the last fraction, so that a layout worked out on one also
    // holds on the other.
    auto sdl = SdlRenderer::Offscreen(64, 64).Release();
    for (engine::Renderer* renderer : std::initializer_list<engine::Renderer*>{&null, sdl.get()}) {
        ASSERT_TRUE(renderer->RegisterFont("Lato", kLato));
        ASSERT_TRUE(renderer->RegisterFont("Quicksand", kQuicksand));
    }
    struct Case {
        engine::TextStyle style;
        const char* text;
    };
    // The cases cover a plain run, a fractional size with a non-ASCII letter, a large size, an
    // outline of fractional width and an empty text.
    const Case cases[] = {
        {Style("Lato", 24), "Searching for players"},
        {Style("Lato", 13.6f), "Zoë's coins: 1,250"},
        {Style("Quicksand", 72), "75"},
        {Style("Quicksand", 40, kWhite, 2.5f), "BINGO!"},
        {Style("Lato", 30), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto measured = null.MeasureText(c.style, c.text);
        EXPECT_EQ(measured, sdl->MeasureText(c.style, c.text));
        // This holds for the empty text too: it still has the height of a line.
        EXPECT_GT(measured.y, 0);
    }
    // A font name that was never registered measures as zero instead of failing.
    EXPECT_EQ(null.MeasureText(Style("Unregistered", 24), "x"), (engine::Vec2{0, 0}));
}

TEST(NullRenderer, CountsTheDrawCallsOfEachFrame) {
    NullRenderer null;
    null.BeginFrame(kBlack);
    // Calls are counted, not visible results, so even this empty sprite adds one. BeginFrame
    // starts the count again, which is why the second frame reports 1 and not 4.
    null.DrawSprite({});
    null.FillRect({0, 0, 1, 1}, kWhite);
    null.DrawText(Style("Lato", 10), "x", {0, 0});
    null.EndFrame();
    EXPECT_EQ(null.DrawCalls(), 3);
    null.BeginFrame(kBlack);
    null.FillRect({0, 0, 1, 1}, kWhite);
    null.EndFrame();
    EXPECT_EQ(null.DrawCalls(), 1);
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_FALSE(null.ReadPixels(pixels, w, h));
}

TEST(FontLibrary, AMissingOrBrokenFontFileIsNamedInTheError) {
    testkit::TempDir dir;
    auto broken = (dir.Path() / "Broken.ttf").string();
    std::ofstream(broken) << "this is not a font";
    auto missing = (dir.Path() / "Missing.ttf").string();
    FontLibrary fonts;
    // One file exists but holds no font and the other doesn't exist. Both must be refused at
    // registration, before any text is measured or drawn with them.
    for (const auto& path : {broken, missing}) {
        SCOPED_TRACE(path);
        auto registered = fonts.Register("Lato", path);
        ASSERT_FALSE(registered);
        EXPECT_NE(registered.ErrorText().find(path), std::string::npos) << registered.ErrorText();
    }
    NullRenderer null;
    EXPECT_FALSE(null.RegisterFont("Lato", missing));
}

}  // namespace
}  // namespace platform
