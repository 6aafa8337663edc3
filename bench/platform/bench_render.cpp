// One software-rendered portrait frame of the match screen, against the 20 ms frame budget:
// a full-screen opaque background, four cards of 25 cells, the 75-cell board, rolling balls
// under a spinning ray, items and fading sparkles, and 200 cached text runs of 20-60 px.
// The art is rasterised at the window's scale, so most sprites are drawn texel for texel.
// Each frame moves on as the game's would: rotations, tweened scales and fades change, so
// nothing is drawn twice with the same angle, scale or opacity.
#include <cmath>
#include <cstdio>
#include <random>

#include "bench/common/BenchReport.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280, kAtlas = 1024;
constexpr double kFrameBudget = 0.020;

// Where each piece of art sits in the atlas.
constexpr engine::Rect kPanel{0, 0, 340, 400}, kCell{344, 0, 60, 60}, kBoardCell{408, 0, 40, 40}, kBall{452, 0, 96, 96},
    kDaub{552, 0, 52, 52}, kItem{608, 0, 48, 48}, kSparkle{660, 0, 24, 24}, kButton{344, 100, 200, 72},
    kRay{0, 404, 300, 300};

// Soft-edged art as rasterised SVG gives it: opaque inside, a one-pixel antialiased rim,
// transparent outside. `corner` rounds a rectangle; half the size makes a disc.
void Shape(std::vector<std::uint8_t>& rgba, engine::Rect at, float corner, std::uint8_t r, std::uint8_t g,
           std::uint8_t b, std::uint8_t alpha = 255) {
    for (int y = 0; y < at.h; ++y)
        for (int x = 0; x < at.w; ++x) {
            float dx = std::max(0.f, std::abs(x + 0.5f - at.w / 2) - (at.w / 2 - corner));
            float dy = std::max(0.f, std::abs(y + 0.5f - at.h / 2) - (at.h / 2 - corner));
            float edge = std::clamp(corner - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
            auto* p = &rgba[((static_cast<std::size_t>(at.y) + y) * kAtlas + static_cast<std::size_t>(at.x) + x) * 4];
            p[0] = static_cast<std::uint8_t>(r - y * r / (2 * at.h)), p[1] = g, p[2] = b;
            p[3] = static_cast<std::uint8_t>(edge * alpha);
        }
}

std::vector<std::uint8_t> MakeAtlas() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kAtlas) * kAtlas * 4);
    Shape(rgba, kPanel, 24, 250, 240, 220);
    Shape(rgba, kCell, 10, 255, 255, 255);
    Shape(rgba, kBoardCell, 8, 90, 60, 140);
    Shape(rgba, kBall, 48, 240, 80, 60);
    Shape(rgba, kDaub, 26, 255, 40, 120, 220);
    Shape(rgba, kItem, 12, 250, 200, 40);
    Shape(rgba, kSparkle, 12, 255, 255, 200, 200);
    Shape(rgba, kButton, 36, 60, 200, 90);
    Shape(rgba, kRay, 150, 255, 230, 120, 90);
    return rgba;
}

std::vector<std::uint8_t> MakeBackground() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            auto* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            p[0] = static_cast<std::uint8_t>(40 + y * 60 / kHeight), p[1] = static_cast<std::uint8_t>(20 + x / 24);
            p[2] = 90, p[3] = 255;
        }
    return rgba;
}

// A sprite and how it moves from frame to frame.
struct Piece {
    engine::SpriteDraw sprite;
    float spinPerFrame = 0;  // degrees
    bool pulses = false;     // a tweened scale around the art's own size
    bool fades = false;
};

struct Scene {
    std::unique_ptr<platform::SdlRenderer> renderer;
    std::vector<Piece> pieces;
    std::vector<std::pair<engine::TextStyle, std::string>> texts;
    std::vector<engine::Vec2> textAt;
    int frame = 0;
};

Scene MakeScene() {
    Scene scene;
    scene.renderer = platform::SdlRenderer::Offscreen(kWidth, kHeight).Release();
    scene.renderer->RegisterFont("Lato", "/usr/share/fonts/truetype/lato/Lato-Regular.ttf");
    scene.renderer->RegisterFont("Quicksand", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf");
    auto atlasPixels = MakeAtlas();
    int atlas = scene.renderer->CreateTexture(kAtlas, kAtlas, atlasPixels.data());
    auto backgroundPixels = MakeBackground();
    int background = scene.renderer->CreateTexture(kWidth, kHeight, backgroundPixels.data());
    std::mt19937 random(7);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto add = [&](engine::Rect src, float x, float y, engine::Color tint = {}) {
        Piece piece;
        piece.sprite = {atlas, src, {x, y, src.w, src.h}, tint, 0, {0.5f, 0.5f}};
        scene.pieces.push_back(piece);
        return &scene.pieces.back();
    };
    auto text = [&](const char* font, float size, std::string utf8, float x, float y, engine::Color color,
                    float outline = 0) {
        scene.texts.push_back({{font, size, color, outline, {0, 0, 0, 255}}, std::move(utf8)});
        scene.textAt.push_back({x, y});
    };

    Piece backdrop;
    backdrop.sprite = {background, {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}, {}, 0, {0.5f, 0.5f}};
    scene.pieces.push_back(backdrop);
    // The ray spins behind the newest ball; the balls roll in the tube.
    add(kRay, -40, -70, {255, 255, 255, 200})->spinPerFrame = 1.3f;
    for (int i = 0; i < 5; ++i) add(kBall, 20.f + i * 110, 20)->spinPerFrame = 2.5f + i;
    text("Quicksand", 60, "B7", 30, 38, {255, 255, 255, 255}, 2);
    for (int i = 1; i < 5; ++i) text("Quicksand", 44, std::to_string(16 * i + 3), 30.f + i * 110, 46, {}, 2);
    // The 75-number board: called numbers lit green.
    for (int i = 0; i < 75; ++i) {
        float x = 30.f + i % 15 * 44, y = 140.f + i / 15 * 44;
        add(kBoardCell, x, y, i % 3 == 0 ? engine::Color{120, 255, 120, 255} : engine::Color{});
        text("Lato", 20, std::to_string(i + 1), x + 9, y + 9, {255, 255, 255, 255});
    }
    // Four cards of 25 cells, some daubed; items sit on a few cells and pulse.
    for (int card = 0; card < 4; ++card) {
        float cx = 14.f + card % 2 * 352, cy = 380.f + card / 2 * 410;
        add(kPanel, cx, cy);
        for (int cell = 0; cell < 25; ++cell) {
            float x = cx + 20 + cell % 5 * 61, y = cy + 70 + cell / 5 * 64;
            add(kCell, x, y);
            text("Quicksand", 30, std::to_string(cell / 5 * 15 + uniform(1, 15)), x + 12, y + 12, {60, 40, 30, 255});
            if (cell % 4 == 0) add(kDaub, x + 4, y + 4, {std::uint8_t(uniform(128, 255)), 80, 255, 230});
            if (cell % 9 == 4) add(kItem, x + 6, y + 6)->pulses = true;
        }
        add(kButton, cx + 70, cy + 6, {255, 220, 160, 255});
        text("Lato", 24, "BINGO " + std::to_string(card + 1), cx + 110, cy + 24, {255, 255, 255, 255});
    }
    // Buttons and counters along the bottom.
    for (int i = 0; i < 3; ++i) {
        add(kButton, 20.f + i * 235, 1200);
        text("Lato", 28, i == 0 ? "Coins 12500" : i == 1 ? "Items 3" : "Bingos 12", 40.f + i * 235, 1218, {});
    }
    // Sparkles fill the rest of the 300 sprites, fading in and out.
    while (scene.pieces.size() < 300) {
        auto* sparkle = add(kSparkle, float(uniform(0, kWidth - 24)), float(uniform(0, kHeight - 24)));
        sparkle->fades = true;
    }
    while (scene.texts.size() < 200) {
        char score[16];
        std::snprintf(score, sizeof score, "+%d", uniform(1, 99) * 25);
        text("Lato", float(uniform(20, 36)), score, float(uniform(0, kWidth - 80)), float(uniform(0, kHeight - 40)),
             {255, 240, 120, 255}, 1);
    }
    return scene;
}

void DrawFrame(Scene& scene) {
    auto& r = *scene.renderer;
    float t = static_cast<float>(++scene.frame);
    r.BeginFrame({0, 0, 0, 255});
    for (std::size_t i = 0; i < scene.pieces.size(); ++i) {
        const auto& piece = scene.pieces[i];
        engine::SpriteDraw sprite = piece.sprite;
        sprite.rotationDeg = std::fmod(piece.spinPerFrame * t, 360.f);
        if (piece.pulses) {
            float grow = 1 + 0.15f * std::sin(t * 0.2f + i);
            sprite.dst = {sprite.dst.x - sprite.dst.w * (grow - 1) / 2, sprite.dst.y - sprite.dst.h * (grow - 1) / 2,
                          sprite.dst.w * grow, sprite.dst.h * grow};
        }
        if (piece.fades)
            sprite.tint.a = static_cast<std::uint8_t>(std::lround(127.5f + 127.f * std::sin(t * 0.1f + i)));
        r.DrawSprite(sprite);
    }
    for (std::size_t i = 0; i < scene.texts.size(); ++i)
        r.DrawText(scene.texts[i].first, scene.texts[i].second, scene.textAt[i]);
    r.EndFrame();
}

void BM_RenderFrame(benchmark::State& state) {
    auto scene = MakeScene();
    DrawFrame(scene);  // fills the text-run cache, as the frames before would have
    for (auto _ : state) DrawFrame(scene);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::Results& results) {
        bench::Figure("render_frame_300_sprites_200_texts",
                      bench::At(results, "BM_RenderFrame/min_time:1.000") / kFrameBudget, "budget", "< 0.20");
    });
}
