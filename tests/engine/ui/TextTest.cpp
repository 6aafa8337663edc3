#include "UiFixture.h"

namespace engine::test {
namespace {

// Each character is half the size wide, so at size 20 a character is 10 units.
class Texts : public UiTest {
protected:
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& box = Place(canvas, "Label", {100, 200, 200, 100});
    Text& text = box.AddComponent<Text>();

    Texts() {
        text.font = "Body";
        text.fontSize = 20;
    }
    std::vector<DrawCall> Drawn() {
        Draw();
        return renderer.Of(DrawCall::Kind::Text);
    }
};

TEST_F(Texts, WrapsAtSpacesAndLineBreaks) {
    text.text = "the quick brown fox jumps";
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"the quick brown fox", "jumps"}));
    text.text = "one\n\ntwo words";
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"one", "", "two words"}));
    text.text = "a_word_longer_than_the_box fits";
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"a_word_longer_than_the_box", "fits"}));
    text.wrap = false;
    text.text = "the quick brown fox jumps";
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{"the quick brown fox jumps"}));
}

TEST_F(Texts, AlignsEachLineAndTheBlock) {
    text.text = "the quick brown fox jumps";
    text.alignment = TextAnchor::MiddleCenter;
    text.SetColor({10, 20, 30, 255});
    auto calls = Drawn();
    ASSERT_EQ(calls.size(), 2u);
    // 190 and 50 wide, 40 tall together, centred in 200 x 100 at (100, 200).
    EXPECT_EQ(calls[0].dst, (Rect{105, 230, 190, 20}));
    EXPECT_EQ(calls[1].dst, (Rect{175, 250, 50, 20}));
    EXPECT_EQ(calls[0].style.font, "Body");
    EXPECT_EQ(calls[0].style.color, (Color{10, 20, 30, 255}));

    text.alignment = TextAnchor::LowerRight;
    text.lineSpacing = 1.5f;
    calls = Drawn();
    EXPECT_EQ(calls[0].dst, (Rect{110, 250, 190, 20}));
    EXPECT_EQ(calls[1].dst, (Rect{250, 280, 50, 20}));
}

struct FitCase {
    const char* name;
    Vec2 box;
    float size;  // the largest whole size at which the wrapped lines fit the box
    std::size_t lines;
};

class BestFit : public Texts, public testing::WithParamInterface<FitCase> {};

// "aaaa bbbb cccc": two words on a line need 4.5 sizes of width, one word 2.
TEST_P(BestFit, PicksTheLargestSizeThatFits) {
    const auto& c = GetParam();
    box.GetTransform().SetSizeDelta(c.box);
    text.text = "aaaa bbbb cccc";
    text.bestFit = true;
    text.minSize = 10;
    text.maxSize = 40;
    EXPECT_EQ(text.ResolvedSize(), c.size);
    EXPECT_EQ(text.Lines().size(), c.lines);
    auto calls = Drawn();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].style.size, c.size);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BestFit,
                         testing::Values(FitCase{"wide_box_keeps_the_max", {400, 100}, 40, 1},
                                         FitCase{"one_word_per_line", {100, 100}, 33, 3},
                                         FitCase{"two_words_per_line", {100, 60}, 22, 2},
                                         FitCase{"nothing_fits_takes_the_min", {10, 10}, 10, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Texts, MeasuresItsPreferredSize) {
    text.text = "the quick brown fox jumps";
    EXPECT_FLOAT_EQ(text.PreferredWidth(), 250);
    EXPECT_FLOAT_EQ(text.PreferredHeight(), 40);
    text.lineSpacing = 2;
    EXPECT_FLOAT_EQ(text.PreferredHeight(), 60);
    text.text = "";
    EXPECT_FLOAT_EQ(text.PreferredHeight(), 0);
}

TEST_F(Texts, ScalesWithTheCanvasAndKeepsItsOutline) {
    renderer.size = {1080, 1920};
    text.text = "hello";
    text.outlineWidth = 2;
    text.outlineColor = {0, 0, 0, 200};
    auto calls = Drawn();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].style.size, 30);
    EXPECT_FLOAT_EQ(calls[0].style.outlineWidth, 3);
    EXPECT_EQ(calls[0].style.outlineColor, (Color{0, 0, 0, 200}));
    EXPECT_EQ(calls[0].dst, (Rect{150, 300, 75, 30}));
}

// Fails if a moving text is laid out again at every step, if it keeps a stale layout when its
// text changes, draws the reused runs unstretched, or never comes back to its exact size.
TEST_F(Texts, AMovingTextReusesItsLayoutStretchedAndRestsAtItsExactSize) {
    text.text = "hello";
    struct Step {
        float scale;
        const char* text;
        std::size_t draws;
        float size, stretch, width;  // drawn size, stretch and width on screen
    };
    const Step steps[] = {
        {0.5f, "hello", 1, 10, 1, 25},     // first drawn: still
        {0.6f, "hello", 1, 20, 0.6f, 30},  // moving: the canvas-scale layout, stretched
        {0.7f, "bye", 1, 20, 0.7f, 21},    // a new text while moving is laid out anew
        {0.7f, "bye", 1, 14, 1, 21},       // still again: its exact size
        {0, "bye", 0, 0, 0, 0},            // scaled to nothing: nothing drawn
    };
    for (const Step& step : steps) {
        box.GetTransform().SetLocalScale(step.scale);
        text.text = step.text;
        auto calls = Drawn();
        ASSERT_EQ(calls.size(), step.draws) << "scale " << step.scale;
        if (step.draws == 0) continue;
        EXPECT_EQ(calls[0].text, step.text);
        EXPECT_FLOAT_EQ(calls[0].style.size, step.size) << "scale " << step.scale;
        EXPECT_FLOAT_EQ(calls[0].style.stretch, step.stretch) << "scale " << step.scale;
        EXPECT_FLOAT_EQ(calls[0].dst.w, step.width) << "scale " << step.scale;
    }
}

}  // namespace
}  // namespace engine::test
