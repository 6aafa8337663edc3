// The start and the title as drawn: pixels read back from the offscreen renderer.
#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/client/app/TitleFixture.h"

namespace titletest {
namespace {

class TitleLook : public TitleFixture, public testing::Test {};

// Nearly black: what an empty scene or a closed dark curtain shows.
double DarkShare(const Frame& frame) {
    int dark = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Rgb p = frame.At(x, y);
            // Blue may go higher than red and green, so a dark navy counts too: 20, 20, 40 is
            // dark, while 20, 20, 60 is not.
            if (p.r < 24 && p.g < 24 && p.b < 48) ++dark;
        }
    return static_cast<double>(dark) / (frame.width * frame.height);
}

TEST_F(TitleLook, NoFrameOfTheFirstSecondsIsDark) {
    // Every frame from the first one until the title has settled in.
    for (int frame = 0; frame < 75; ++frame) {
        engine->StepFrames(1);
        // At 360 by 640 there are 230,400 pixels, so fewer than 11,520 of them may be dark in any
        // frame.
        EXPECT_LT(DarkShare(Draw()), 0.05) << "frame " << frame << " (" << engine->ActiveScene().Name() << ")";
    }
    // Makes sure the frames looked at include the change of scene, where a dark gap would be most
    // likely.
    EXPECT_EQ(engine->ActiveScene().Name(), "Title");
}

// The relative luminance of an sRGB colour: each channel is made linear before it is weighted.
// Black gives 0 and white gives 1.
double Luminance(Rgb p) {
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(p.r) + 0.7152 * channel(p.g) + 0.0722 * channel(p.b);
}
// Takes the two luminances in either order. Equal ones give 1, and white on black gives 1.05 /
// 0.05 = 21, the highest there is.
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }
// The sum of the three channel differences, from 0 for equal colours to 765 for black against
// white.
int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
// Works on its own copy because nth_element reorders the values. An even count gives the upper of
// the two middle values, so 1, 2, 3, 4 gives 3. An empty list gives 0, since there is no element
// to read.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// What one label adds to the picture: drawn with it and without it.
struct Ink {
    Frame with, without;
    std::vector<bool> changed, fill;  // fill: drawn in the label's own colour
    int fillCount = 0;

    bool Changed(int x, int y) const { return changed[static_cast<std::size_t>(y) * with.width + x]; }
    bool Fill(int x, int y) const { return fill[static_cast<std::size_t>(y) * with.width + x]; }

    // The glyphs' colour against what touches them: their outline where they have one, the
    // face below them otherwise (a ring one and two pixels out, past the glyphs' soft edge).
    double FillContrast() const {
        // Medians keep a few stray pixels from the soft edges from shifting the result. With no
        // fill at all both lists are empty and the contrast comes out as 1, which fails a 3:1
        // check.
        std::vector<double> inside, around;
        // Two pixels are left out at each border, so the search two pixels around a point stays
        // inside the picture.
        for (int y = 2; y < with.height - 2; ++y)
            for (int x = 2; x < with.width - 2; ++x) {
                if (Fill(x, y)) {
                    inside.push_back(Luminance(with.At(x, y)));
                    continue;
                }
                bool near = false;
                for (int dy = -2; dy <= 2 && !near; ++dy)
                    for (int dx = -2; dx <= 2 && !near; ++dx) near = Fill(x + dx, y + dy);
                if (near) around.push_back(Luminance(with.At(x, y)));
            }
        return Contrast(Median(inside), Median(around));
    }
};

class TitleLabels : public TitleFixture, public testing::Test {
protected:
    TitleLabels() : TitleFixture(540, 960) { Step(3); }

    std::vector<engine::Text*> Labels() {
        std::vector<engine::Text*> out;
        for (std::size_t i = 0; i < engine->ActiveScene().RootCount(); ++i)
            for (auto* t : engine->ActiveScene().Root(i).GetComponentsInChildren<engine::Text>()) out.push_back(t);
        return out;
    }
    // Draws the same moment twice, with the label and without it, and takes the difference as the
    // label's. No time may pass between the two draws, or moving parts such as the confetti would
    // count as ink too. The label is switched on again so that later labels are measured on the
    // full picture.
    Ink InkOf(engine::Text& label) {
        Ink ink;
        ink.with = Draw();
        label.GetGameObject().SetActive(false);
        ink.without = Draw();
        label.GetGameObject().SetActive(true);
        const Rgb colour{label.GetColor().r, label.GetColor().g, label.GetColor().b};
        const std::size_t n = static_cast<std::size_t>(ink.with.width) * ink.with.height;
        ink.changed.assign(n, false);
        ink.fill.assign(n, false);
        for (int y = 0; y < ink.with.height; ++y)
            for (int x = 0; x < ink.with.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * ink.with.width + x;
                // The difference must be above 60 in total: 20 in each channel is not enough, 21
                // in each gives 63 and counts.
                ink.changed[i] = Distance(ink.with.At(x, y), ink.without.At(x, y)) > 60;
                // Both conditions are needed: a background that happens to have the label's colour
                // did not change, and an outline or soft edge changed but has another colour.
                ink.fill[i] = ink.changed[i] && Distance(ink.with.At(x, y), colour) < 60;
                ink.fillCount += ink.fill[i];
            }
        return ink;
    }
};

TEST_F(TitleLabels, EveryLabelReadsAtThreeToOneAgainstWhatIsBehindIt) {
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 4u);  // the two buttons, the tagline, the version
    for (auto* label : labels) {
        const Ink ink = InkOf(*label);
        // Contrast from a handful of pixels would mean little, and a label that is not drawn has
        // none, so the test stops here first.
        ASSERT_GT(ink.fillCount, 30) << label->text << " is drawn";
        EXPECT_GE(ink.FillContrast(), 3.0) << label->text;
    }
}

TEST_F(TitleLabels, TheTaglineLiesOnTheRibbonsFace) {
    engine::GameObject* tagline = engine->Find("UICanvas/Logo/Ribbon/Tagline");
    ASSERT_NE(tagline, nullptr);
    const Ink ink = InkOf(*tagline->GetComponent<engine::Text>());
    const Rgb face{255, 59, 127};
    int drawn = 0, off = 0;
    for (int y = 0; y < ink.with.height; ++y)
        for (int x = 0; x < ink.with.width; ++x) {
            if (!ink.Changed(x, y)) continue;
            ++drawn;
            // Looks at the picture without the tagline, which shows what lies under each of its
            // pixels. Pure white there would be 196 + 128 = 324 away from the face colour and
            // count as off.
            if (Distance(ink.without.At(x, y), face) > 40) ++off;
        }
    // Without enough drawn pixels the zero below would hold for a tagline that is missing.
    ASSERT_GT(drawn, 200);
    EXPECT_EQ(off, 0) << "of " << drawn << " pixels of the tagline, these are not on the ribbon's face";
}

// A title drawn on an output of any size.
class TitleOn : public TitleFixture {
public:
    // The parameterized test makes its title as a local object, once it knows the size, so the
    // members it uses are made public below.
    TitleOn(int width, int height) : TitleFixture(width, height) { Step(3); }
    using TitleFixture::art;
    using TitleFixture::Draw;
    using TitleFixture::engine;
    using TitleFixture::renderer;
};

struct Shape {
    int width, height;
    float viewportWidth, viewportHeight;  // what the layout gets
};

class TitleShapes : public testing::TestWithParam<Shape> {};

TEST_P(TitleShapes, NothingOfTheLayoutIsCut) {
    const Shape shape = GetParam();
    TitleOn title(shape.width, shape.height);
    const engine::Vec2 screen = title.renderer->OutputSize();
    // The layout's area keeps within a range of shapes: 800x500 is cut to a width of 281, about
    // 0.56 of its height, and 400x1200 to a height of 933, where the width is about 0.43 of it.
    // 1080x2340 lies between, at 0.46, and stays whole.
    EXPECT_EQ(screen, (engine::Vec2{shape.viewportWidth, shape.viewportHeight}));
    int checked = 0;
    for (const char* path : {"UICanvas/Logo", "UICanvas/SocialButton", "UICanvas/GuestButton", "UICanvas/Version"}) {
        engine::GameObject* part = title.engine->Find(path);
        ASSERT_NE(part, nullptr) << path;
        for (auto* graphic : part->GetComponentsInChildren<engine::Graphic>()) {
            const engine::Rect r = graphic->GetTransform().WorldRect();
            // Half a pixel of slack is given at the right and bottom edges for rounding; the left
            // and top edges get none.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= screen.x + 0.5f && r.y + r.h <= screen.y + 0.5f)
                << graphic->GetGameObject().Name() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
            ++checked;
        }
    }
    EXPECT_GE(checked, 12);
    // The bars are drawn, and the title between them.
    const Frame frame = title.Draw();
    EXPECT_EQ(frame.width, shape.width);
    // Of the listed shapes only 800x500 has bars at the sides, about 260 pixels wide each, so x =
    // 2 lies in a bar and x = 400 in the title.
    if (shape.viewportWidth < shape.width) {
        const Rgb bar = frame.At(2, shape.height / 2);
        EXPECT_EQ(Distance(bar, {ScreenShape::barColor.r, ScreenShape::barColor.g, ScreenShape::barColor.b}), 0);
        EXPECT_GT(Distance(frame.At(shape.width / 2, 2), bar), 60);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TitleShapes,
                         testing::Values(Shape{800, 500, 281, 500},      // landscape: bars left and right
                                         Shape{540, 960, 540, 960},      // the shape it is drawn for
                                         Shape{1080, 2340, 1080, 2340},  // a tall phone fills its screen
                                         Shape{400, 1200, 400, 933}),    // taller than any phone: bars above and below
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(TitleArt, ARedrawAtANewScaleReachesEveryPictureOnScreen) {
    TitleOn title(360, 640);
    // The images are collected before the rescale, so the test follows the very objects already on
    // screen and not ones made afterwards.
    std::vector<engine::Image*> images;
    for (engine::Scene* scene : {&title.engine->ActiveScene(), &title.engine->PersistentScene()})
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            for (auto* image : scene->Root(i).GetComponentsInChildren<engine::Image>(true))
                if (image->sprite.IsValid()) images.push_back(image);
    ASSERT_GT(images.size(), 30u);
    const std::vector<engine::Vec2> sizes = [&] {
        std::vector<engine::Vec2> out;
        for (auto* image : images) out.push_back(image->sprite.Size());
        return out;
    }();
    // The fixture starts at a scale of min(360 / 720, 640 / 1280) = 0.5, so this asks for three
    // times as many pixels per unit.
    title.art->Rescale(1.5f, *title.engine);
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i]->sprite.pixelsPerUnit, 1.5f) << images[i]->GetGameObject().Name();
        // The same picture, drawn sharper: its size in layout units stays.
        EXPECT_NEAR(images[i]->sprite.Size().x, sizes[i].x, 1.0f) << images[i]->GetGameObject().Name();
    }
    // A sprite asked for after the rescale must come at the new scale as well.
    EXPECT_EQ(title.art->Sprite("logo_ribbon").pixelsPerUnit, 1.5f);
}

}  // namespace
}  // namespace titletest
