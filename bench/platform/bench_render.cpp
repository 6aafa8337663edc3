// One software-rendered portrait frame of a busy screen, against the 20 ms frame budget.
// The art is rasterised at the window's scale, so most sprites are drawn texel for texel;
// tweens scale a few, some are rotated (balls, rays) and a third are tinted or fading.
#include <cmath>
#include <random>

#include "bench/common/BenchReport.h"
#include "platform/SdlRenderer.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280, kAtlas = 1024, kCell = 128;
constexpr double kFrameBudget = 0.020;

int DiscSize(int cell) { return 32 + 80 * cell / 63; }

// An atlas of 64 round sprites with soft edges, like rasterised SVG art: cell i holds a disc
// of 32 + 80 * i / 63 pixels.
std::vector<std::uint8_t> MakeAtlas() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kAtlas) * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            float radius = DiscSize(y / kCell * 8 + x / kCell) / 2.f;
            float dx = (x % kCell) + 0.5f - radius, dy = (y % kCell) + 0.5f - radius;
            float edge = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            auto* p = &rgba[(static_cast<std::size_t>(y) * kAtlas + x) * 4];
            p[0] = static_cast<std::uint8_t>(x / kCell * 32);
            p[1] = static_cast<std::uint8_t>(y / kCell * 32);
            p[2] = 200;
            p[3] = static_cast<std::uint8_t>(edge * 255);
        }
    return rgba;
}

struct Scene {
    std::unique_ptr<platform::SdlRenderer> renderer;
    std::vector<engine::SpriteDraw> sprites;
    std::vector<std::pair<engine::TextStyle, std::string>> texts;
    std::vector<engine::Vec2> textAt;
};

Scene MakeScene() {
    Scene scene;
    scene.renderer = platform::SdlRenderer::Offscreen(kWidth, kHeight).Release();
    scene.renderer->RegisterFont("Lato", "/usr/share/fonts/truetype/lato/Lato-Regular.ttf");
    scene.renderer->RegisterFont("Quicksand", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf");
    auto atlas = MakeAtlas();
    int texture = scene.renderer->CreateTexture(kAtlas, kAtlas, atlas.data());
    std::mt19937 random(7);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int i = 0; i < 300; ++i) {
        int cell = uniform(0, 63);
        float size = static_cast<float>(DiscSize(cell));
        float drawn = i % 10 == 1 ? size * uniform(80, 120) / 100.f : size;
        engine::SpriteDraw sprite;
        sprite.texture = texture;
        sprite.src = {float(cell % 8 * kCell), float(cell / 8 * kCell), size, size};
        sprite.dst = {float(uniform(-20, kWidth - 20)), float(uniform(-20, kHeight - 20)), drawn, drawn};
        if (i % 3 == 0)
            sprite.tint = {std::uint8_t(uniform(128, 255)), std::uint8_t(uniform(128, 255)), 255,
                           std::uint8_t(uniform(160, 255))};
        sprite.rotationDeg = i % 10 == 0 ? static_cast<float>(uniform(1, 359)) : 0.f;
        scene.sprites.push_back(sprite);
    }
    for (int i = 0; i < 200; ++i) {
        engine::TextStyle style{i % 2 ? "Lato" : "Quicksand",
                                float(uniform(20, 44)),
                                {255, std::uint8_t(uniform(0, 255)), 0, 255},
                                i % 5 == 0 ? 2.f : 0.f,
                                {0, 0, 0, 255}};
        scene.texts.emplace_back(style, i % 3 ? std::to_string(uniform(1, 75)) : "Coins " + std::to_string(i * 125));
        scene.textAt.push_back({float(uniform(0, kWidth - 100)), float(uniform(0, kHeight - 50))});
    }
    return scene;
}

void DrawFrame(Scene& scene) {
    auto& r = *scene.renderer;
    r.BeginFrame({30, 20, 60, 255});
    for (const auto& sprite : scene.sprites) r.DrawSprite(sprite);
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
