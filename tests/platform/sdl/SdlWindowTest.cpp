/*
 * Opens windows through SdlWindow and checks their size, their events and the error given when
 * there is no display. SDL_VIDEODRIVER selects the driver and is set before each Open. Renderers
 * are made from the window's handle, so the window is declared first and destroyed last. The final
 * test draws one scene on a window renderer and on an offscreen one and compares the two pictures
 * pixel by pixel.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/SdlRenderer.h"

namespace platform {
namespace {

TEST(SdlWindow, WithoutADisplayOpeningFailsWithAHintToUseHeadless) {
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    auto window = SdlWindow::Open({});
    ASSERT_FALSE(window);
    EXPECT_NE(window.ErrorText().find("--headless"), std::string::npos) << window.ErrorText();
}

TEST(SdlWindow, OpensPortraitAndDeliversItsEvents) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto opened = SdlWindow::Open({});
    ASSERT_TRUE(opened) << opened.ErrorText();
    auto window = opened.Release();
    auto size = window->OutputSize();
    EXPECT_LE(size.x, 540);
    EXPECT_LE(size.y, 960);
    // The window may be smaller than 540 by 960, so the shape is checked and not an exact size;
    // the tolerance allows for rounding to whole pixels.
    EXPECT_NEAR(size.x / size.y, 9.0 / 16.0, 0.01);
    EXPECT_STREQ(SDL_GetWindowTitle(window->Handle()), "Bingo");

    auto renderer = SdlRenderer::ForWindow(window->Handle());
    ASSERT_TRUE(renderer) << renderer.ErrorText();
    EXPECT_EQ(renderer.Value()->OutputSize(), size);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The event goes into SDL's own queue, so it reaches the test through PollEvents as a real one
    // would.
    SDL_PushEvent(&quit);
    EXPECT_TRUE(window->PollEvents().quit);
    // Quit belongs to the poll that found it and is not remembered, so a caller has to act on it
    // at once.
    EXPECT_FALSE(window->PollEvents().quit);
}

TEST(SdlWindow, AWindowRendererKeepsItsLastFrameWhenAsked) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = SdlWindow::Open({}).Release();
    auto renderer = SdlRenderer::ForWindow(window->Handle()).Release();
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    renderer->BeginFrame({20, 40, 60, 255});
    renderer->EndFrame();
    // Unless told to keep its pixels, a window renderer has nothing to read back once the frame
    // has ended.
    EXPECT_FALSE(renderer->ReadPixels(pixels, w, h));
    // Set before BeginFrame, so that it covers the whole of the next frame.
    renderer->SetKeepPixels(true);
    renderer->BeginFrame({20, 40, 60, 255});
    renderer->EndFrame();
    ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
    EXPECT_EQ((engine::Vec2{float(w), float(h)}), renderer->OutputSize());
    EXPECT_EQ(std::vector<int>(pixels.begin(), pixels.begin() + 3), (std::vector<int>{20, 40, 60}));
}

// A few tinted, faded, rotated sprites and texts, drawn the same way on any renderer.
void DrawScene(engine::Renderer& renderer) {
    renderer.RegisterFont("Lato", "/usr/share/fonts/truetype/lato/Lato-Regular.ttf");
    std::vector<std::uint8_t> disc(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            auto* p = &disc[(y * 64 + x) * 4];
            // A disc of radius 30 around (32, 32), which leaves a transparent margin inside the
            // texture. The test is strict: (2, 32) is exactly 30 away and stays outside.
            bool inside = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 30 * 30;
            // Green rises with x to 63 * 4 = 252, which still fits a byte, so a mirrored or
            // shifted disc would look different. Texels outside the disc have alpha 0 but keep
            // their colour.
            p[0] = 250, p[1] = std::uint8_t(x * 4), p[2] = 40, p[3] = inside ? 255 : 0;
        }
    int texture = renderer.CreateTexture(64, 64, disc.data());
    for (int frame = 0; frame < 2; ++frame) {  // the second frame draws from the caches
        renderer.BeginFrame({20, 30, 90, 255});
        renderer.DrawSprite({texture, {0, 0, 64, 64}, {20, 20, 64, 64}, {255, 255, 255, 255}, 0, {0.5f, 0.5f}});
        renderer.DrawSprite({texture, {0, 0, 64, 64}, {100, 20, 64, 64}, {90, 200, 255, 255}, 0, {0.5f, 0.5f}});
        renderer.DrawSprite({texture, {0, 0, 64, 64}, {180, 20, 64, 64}, {255, 255, 255, 100}, 0, {0.5f, 0.5f}});
        renderer.DrawSprite({texture, {0, 0, 64, 64}, {20, 120, 128, 32}, {255, 255, 255, 255}, 30, {0.5f, 0.5f}});
        renderer.PushClip({0, 200, 150, 60});
        // The fill is larger than the clip on the right, above and below, so there the clip
        // decides where the picture ends.
        renderer.FillRect({0, 180, 300, 100}, {255, 255, 255, 128});
        renderer.DrawText({"Lato", 28, {255, 220, 0, 255}, 2, {0, 0, 0, 255}}, "Bingo 75", {10, 210});
        renderer.PopClip();
        renderer.EndFrame();
    }
}

TEST(SdlWindow, TheOffscreenPictureMatchesWhatTheWindowShows) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = SdlWindow::Open({}).Release();
    auto onWindow = SdlRenderer::ForWindow(window->Handle()).Release();
    onWindow->SetKeepPixels(true);
    auto size = onWindow->OutputSize();
    // Made in the window's output size, so that the same index means the same pixel in both
    // buffers.
    auto offscreen = SdlRenderer::Offscreen(int(size.x), int(size.y)).Release();
    std::vector<std::uint8_t> shown, shot;
    int w = 0, h = 0;
    DrawScene(*onWindow);
    ASSERT_TRUE(onWindow->ReadPixels(shown, w, h));
    DrawScene(*offscreen);
    ASSERT_TRUE(offscreen->ReadPixels(shot, w, h));
    ASSERT_EQ(shown.size(), shot.size());
    // The GPU and the software rasteriser filter rotated art differently and may round a blend
    // by a level or two; nothing else may differ.
    const engine::Rect rotated{18, 88, 132, 96};
    // The rotated sprite is 128 by 32 around (84, 136). At 30 degrees it reaches about 63.4
    // sideways and 45.9 up and down, so it covers x 20.6 to 147.4 and y 90.1 to 181.9; the box
    // above adds about two pixels on each side.
    int differing = 0, differingRotated = 0, lit = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            int worst = 0;
            // A pixel is judged by its worst colour channel; alpha is left out.
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(shown[i + c]) - int(shot[i + c])));
            bool inRotated = rotated.Contains({float(x), float(y)});
            differing += worst > 4 && !inRotated;
            differingRotated += worst > 4 && inRotated;
            lit += shot[i] > 100;
        }
    // Two blank pictures would match as well. The background's red is 20, so this count proves
    // that the discs were drawn.
    EXPECT_GT(lit, 5000);
    EXPECT_EQ(differing, 0);
    // Up to a tenth of the box, 1267 pixels, may differ, which leaves room for the sprite's edges
    // but not for a wrong angle or position.
    EXPECT_LT(differingRotated, 132 * 96 / 10);
}

}  // namespace
}  // namespace platform
