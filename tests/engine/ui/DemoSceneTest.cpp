// The widgets together on the real offscreen SDL renderer with the game's art: a panel with a
// clipped scroll list, a gauge, a radial timer, toggles, a slider, a held button, a burst and
// a canvas above it all. Writes the frame as a PNG (to $BINGO_UI_DEMO_PNG when set) to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/Engine.h"
#include "engine/fx/ParticleBurst.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/art/AssetPaths.h"
#include "platform/art/SvgAtlas.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/kit/TempDir.h"

namespace engine::test {
namespace {

// Owns the real renderer, the atlas and the engine for one test. A test calls Open first, since
// Art needs the atlas with its textures and Canvas needs the engine's active scene; the static
// helpers only build objects under the parent they are given.
class DemoScene : public testing::Test {
protected:
    // An offscreen window of this size with the art drawn at `scale`, as the game makes it.
    void Open(int width, int height, float scale) {
        auto made = platform::SdlRenderer::Offscreen(width, height);
        ASSERT_TRUE(made) << made.ErrorText();
        renderer = made.Release();
        auto paths = platform::AssetPaths::Default();
        ASSERT_TRUE(renderer->RegisterFont("Title", paths.titleFont.string()));
        ASSERT_TRUE(renderer->RegisterFont("Text", paths.textFont.string()));
        // The art is drawn into the atlas at the window's scale, and Art later needs both the
        // atlas and the textures from this upload.
        atlas = platform::SvgAtlas::Build({paths.artDir, {}, scale, 2048});
        textures = atlas.Upload(*renderer);
        // The measuring renderer is static, shared beyond this fixture, so it is set after the
        // fonts are registered and before any label exists.
        Text::SetMeasureRenderer(renderer.get());
        engine = std::make_unique<Engine>();
        engine->SetScreenSize({float(width), float(height)});
        engine->PersistentScene().CreateObject("EventSystem").AddComponent<EventSystem>();
    }
    void TearDown() override {
        // The engine goes first, while its texts can still measure; the static pointer is cleared
        // next, before the renderer dies with the fixture's members.
        engine.reset();
        Text::SetMeasureRenderer(nullptr);
    }

    Sprite Art(const char* name) const { return atlas.SpriteFor(name, textures); }
    static GameObject& Place(GameObject& parent, const std::string& name, Rect r) {
        auto& o = parent.AddChild(name);
        auto& t = o.GetTransform();
        t.SetAnchors({0, 1}, {0, 1});
        t.SetPivot({0, 1});
        // Rectangles here count down from the parent's top-left corner while anchored positions
        // count up, hence the minus: the panel at (40, 160) is placed at (40, -160).
        t.SetAnchoredPosition({r.x, -r.y});
        t.SetSizeDelta({r.w, r.h});
        return o;
    }
    Image& Picture(GameObject& parent, const std::string& name, Rect r, const char* art,
                   ImageType type = ImageType::Simple) {
        auto& image = Place(parent, name, r).AddComponent<Image>();
        image.sprite = Art(art);
        image.type = type;
        return image;
    }
    static Text& Label(GameObject& parent, const std::string& text, Rect r, float size,
                       TextAnchor align = TextAnchor::MiddleCenter) {
        auto& label = Place(parent, "Label", r).AddComponent<Text>();
        // Sizes from 30 up use the title font: the 48 heading does, the 28 mission text does not.
        label.font = size >= 30 ? "Title" : "Text";
        label.fontSize = size;
        label.text = text;
        label.alignment = align;
        // A label lies over its button or badge; as a raycast target it would be the topmost
        // object there in place of its parent.
        label.raycastTarget = false;
        return label;
    }
    GameObject& Canvas(const std::string& name, int order) {
        auto& c = engine->ActiveScene().CreateObject(name);
        // The method hides the component's name inside this class, so the type needs its
        // namespace.
        c.AddComponent<engine::Canvas>().SetSortingOrder(order);
        c.AddComponent<CanvasScaler>();
        c.AddComponent<GraphicRaycaster>();
        return c;
    }

    // Members are destroyed in reverse order, so the renderer, declared first, outlives the atlas
    // and the engine.
    std::unique_ptr<platform::SdlRenderer> renderer;
    platform::SvgAtlas atlas;
    std::vector<int> textures;
    std::unique_ptr<Engine> engine;
};

TEST_F(DemoScene, DrawsTheWidgetsWithTheGameArt) {
    Open(720, 1280, 1);
    auto& ui = Canvas("UICanvas", 0);
    Picture(ui, "Background", {0, 0, 720, 1280}, "bg_lobby");
    Picture(ui, "Panel", {40, 160, 640, 900}, "popup_panel", ImageType::Sliced);
    auto& title = Label(ui, "Daily Missions", {40, 180, 640, 80}, 48);
    title.outlineWidth = 3;
    title.outlineColor = {60, 30, 90, 255};

    // A list taller than its viewport: the rows below the fold are clipped.
    auto& view = Picture(ui, "Scroll", {80, 280, 560, 400}, "card_frame", ImageType::Sliced);
    view.SetColor({255, 255, 255, 90});
    view.GetGameObject().AddComponent<RectMask2D>();
    auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    scroll.horizontal = false;
    // The height of 100 is only a start: the fitter replaces it with 8 * 96 for the rows + 7 * 12
    // spacing + 32 padding = 884.
    auto& content = Place(view.GetGameObject(), "Content", {0, 0, 560, 100});
    auto& rows = content.AddComponent<VerticalLayoutGroup>();
    rows.padding = {16, 16, 16, 16};
    rows.spacing = 12;
    // Rows keep their preferred 96 instead of sharing out spare height.
    rows.childForceExpandHeight = false;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &content;
    for (int i = 1; i <= 8; ++i) {
        auto& row = Picture(content, "Row" + std::to_string(i), {0, 0, 0, 96}, i % 2 ? "button_blue" : "button_yellow",
                            ImageType::Sliced);
        row.GetGameObject().AddComponent<Button>();
        row.GetGameObject().AddComponent<LayoutElement>().preferredHeight = 96;
        auto& label = Label(row.GetGameObject(), "Mission " + std::to_string(i) + ": daub 20 numbers in one match",
                            {24, 8, 480, 80}, 28, TextAnchor::MiddleLeft);
        label.bestFit = true;
        label.minSize = 16;
        label.maxSize = 28;
    }

    // A power gauge, a radial timer over a dimmed coin, and a turned item.
    Picture(ui, "Gauge", {80, 710, 560, 44}, "gauge_bar_bg", ImageType::Sliced);
    // Inset by 4 on each side of the gauge's frame: 80 + 4, 710 + 4, 560 - 8, 44 - 8.
    auto& fill = Picture(ui, "GaugeFill", {84, 714, 552, 36}, "gauge_bar_fill");
    fill.type = ImageType::Filled;
    fill.SetFillAmount(0.65f);
    // Both coins share one rectangle; the dimmed one comes first and shows where the bright one
    // above it is not filled.
    Picture(ui, "CoinDim", {90, 780, 120, 120}, "coin").SetColor({90, 90, 90, 255});
    auto& timer = Picture(ui, "CoinTimer", {90, 780, 120, 120}, "coin");
    timer.type = ImageType::Filled;
    timer.fillMethod = FillMethod::Radial360;
    // Origin 2 is the top; 0.7 of the turn sweeps 252 degrees from there.
    timer.fillOrigin = 2;
    timer.SetFillAmount(0.7f);
    auto& item = Picture(ui, "Item", {250, 790, 100, 100}, "item_Chest");
    item.preserveAspect = true;
    item.GetTransform().SetLocalRotation(-20);

    // Three toggles, the middle one on.
    auto& group = ui.AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        auto& box = Picture(ui, "Toggle" + std::to_string(i), {400.0f + 80 * i, 790, 64, 64}, "card_cell");
        auto& toggle = box.GetGameObject().AddComponent<Toggle>();
        auto& check = Picture(box.GetGameObject(), "Check", {6, 6, 52, 52}, "star");
        // Leaves the box, which carries the Toggle, as the pointer's target instead of the star
        // over it.
        check.raycastTarget = false;
        toggle.graphic = &check;
        toggle.SetGroup(&group);
        toggle.SetIsOn(i == 1);
    }

    // A slider at 40 %.
    auto& track = Picture(ui, "Slider", {100, 930, 520, 28}, "gauge_bar_bg", ImageType::Sliced);
    auto& slider = track.GetGameObject().AddComponent<Slider>();
    auto& sliderFill = track.GetGameObject().AddChild("Fill");
    sliderFill.GetTransform().SetAnchors({0, 0}, {1, 1});
    // Stretched anchors make the size a difference from the track's, so the fill is 28 - 8 = 20
    // high.
    sliderFill.GetTransform().SetSizeDelta({0, -8});
    auto& sliderFillImage = sliderFill.AddComponent<Image>();
    sliderFillImage.sprite = Art("gauge_bar_fill");
    sliderFillImage.raycastTarget = false;
    auto& handle = track.GetGameObject().AddChild("Handle");
    handle.GetTransform().SetAnchors({0, 0}, {0, 1});
    // The anchors span the track's height but no width, so the handle is 48 wide and 28 + 20 = 48
    // high, a square for the coin.
    handle.GetTransform().SetSizeDelta({48, 20});
    handle.AddComponent<Image>().sprite = Art("coin");
    slider.fillRect = &sliderFill;
    slider.handleRect = &handle;
    // Set last, once the slider has the rectangles it moves.
    slider.SetValue(0.4f);

    // A held button (pressed tint and scale) and a burst of stars.
    auto& play = Picture(ui, "Play", {210, 1080, 300, 110}, "button_green", ImageType::Sliced);
    auto& button = play.GetGameObject().AddComponent<Button>();
    button.pressScale = 0.94f;
    // A centre pivot makes the press shrink the button towards its middle; the position has to
    // change with it, to 210 + 150 = 360 and 1080 + 55 = 1135.
    play.GetTransform().SetPivot({0.5f, 0.5f});
    play.GetTransform().SetAnchoredPosition({360, -1135});
    Label(play.GetGameObject(), "PLAY", {0, 0, 300, 110}, 52).outlineWidth = 2;
    auto& burstSpot = Place(ui, "Burst", {600, 1000, 0, 0});
    auto& burst = burstSpot.AddComponent<ParticleBurst>();
    burst.sprite = Art("star");
    burst.size = {36, 36};
    burst.color = {255, 230, 120, 255};
    burst.Emit(14);

    // A canvas above everything with a badge over the panel's corner.
    auto& top = Canvas("PopupCanvas", 10);
    auto& badge = Picture(top, "Badge", {620, 150, 70, 70}, "badge");
    Label(badge.GetGameObject(), "3", {0, 0, 70, 70}, 36);

    // The list is laid out before it is scrolled: the normalized position is a share of the
    // overflow, 884 - 400 = 484, which depends on the fitted height.
    engine->StepFrames(1);
    engine->Render(*renderer);
    scroll.SetVerticalNormalizedPosition(0.75f);
    // Pressed at the button's centre with no Up after it, so the button is still held in the
    // second render.
    engine->PushPointer({PointerPhase::Down, 0, {360, 1135}});
    engine->StepFrames(8);
    engine->Render(*renderer);

    // The point lies inside both the badge (620..690 x 150..220) and the panel below it (40..680 x
    // 160..1060).
    EXPECT_EQ(EventSystem::Current()->TopmostObject({655, 185})->Name(), "Badge");
    EXPECT_EQ(button.State(), SelectionState::Pressed);
    EXPECT_GT(content.GetTransform().Size().y, 400);  // the fitter grew the list past its view

    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
    ASSERT_EQ(width, 720);
    ASSERT_EQ(height, 1280);
    std::filesystem::path out;
    // Declared outside the branch so that the temporary folder lasts until the file is written.
    std::optional<testkit::TempDir> scratch;
    if (const char* wanted = std::getenv("BINGO_UI_DEMO_PNG")) {
        out = wanted;
    } else {
        out = scratch.emplace("engine-ui-demo").Path() / "demo.png";
    }
    auto written = platform::PngWriter::Write(out.string(), pixels, width, height);
    ASSERT_TRUE(written) << written.ErrorText();
    std::printf("demo frame: %s\n", out.string().c_str());
}

// A sliced button whose middle row is a few texels tall, at a window scale that puts its piece
// edges between pixels: no row of the background may show through between the pieces.
TEST_F(DemoScene, SlicedButtonsShowNoSeamAtAFractionalScale) {
    Open(540, 960, 0.75f);
    auto& ui = Canvas("UICanvas", 0);
    auto& back = Place(ui, "Back", {0, 0, 720, 1280}).AddComponent<Image>();
    back.SetColor({255, 0, 255, 255});
    std::vector<Image*> buttons;
    for (int i = 0; i < 6; ++i) {
        // Tops step by 180.3 and heights by 0.4, so the buttons meet the pixel grid differently:
        // the second starts at 280.3 * 0.75 = 210.225 and is 82.8 high.
        buttons.push_back(&Picture(ui, "Button" + std::to_string(i), {120, 100 + 180.3f * i, 480, 110 + 0.4f * i},
                                   i % 2 ? "button_green" : "button_blue", ImageType::Sliced));
    }
    engine->Render(*renderer);
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(renderer->ReadPixels(pixels, width, height));
    for (auto* button : buttons) {
        Rect r = button->GetTransform().WorldRect();
        // One column is enough, since a gap between two rows of pieces would run across the
        // button.
        int x = static_cast<int>(r.x + r.w / 2);
        // Inside the face, away from the rounded corners and the antialiased rim.
        for (int y = static_cast<int>(r.y + 8); y < static_cast<int>(r.y + r.h - 8); ++y) {
            // Four bytes a pixel, rows without padding: (270, 150) in the 540 wide frame starts at
            // (150 * 540 + 270) * 4 = 325080.
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // The limits also catch a seam slightly blended with the button: strong red and blue
            // with hardly any green.
            ASSERT_FALSE(p[0] > 200 && p[1] < 60 && p[2] > 200)
                << button->GetGameObject().Name() << " shows the background at row " << y;
        }
    }
}

}  // namespace
}  // namespace engine::test
