#include "client/app/GameApp.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "client/ui/GameArt.h"
#include "client/app/GameScenes.h"
#include "client/app/GameServices.h"
#include "client/core/scene/views/EffectsService.h"
#include "client/core/scene/views/MatchEffects.h"
#include "client/core/scene/views/SpriteSource.h"
#include "engine/Engine.h"
#include "platform/DataDir.h"
#include "platform/Logging.h"
#include "platform/RealTimeClock.h"
#include "platform/VirtualClock.h"
#include "platform/sdl/NullAudio.h"
#include "platform/sdl/NullRenderer.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {

constexpr float frameSeconds = 0.02f;   // 50 frames per second
constexpr float referenceWidth = 720, referenceHeight = 1280;

std::optional<engine::Vec2> ParseSize(const std::string& text) {
    int width = 0, height = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2) return std::nullopt;
    if (width < 90 || height < 160 || width > 8192 || height > 8192) return std::nullopt;
    return engine::Vec2{static_cast<float>(width), static_cast<float>(height)};
}

// Everything that depends on how this run meets the machine.
struct Backend {
    std::unique_ptr<platform::SdlWindow> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::AudioDevice> audio;
    std::unique_ptr<platform::FrameClock> clock;
};

std::optional<Backend> OpenBackend(const GameOptions& options, engine::Vec2 size) {
    Backend backend;
    const bool virtualTime = options.headless || !options.screenshot.empty();
    if (!options.screenshot.empty()) {
        auto renderer = platform::SdlRenderer::Offscreen(static_cast<int>(size.x), static_cast<int>(size.y));
        if (!renderer) {
            std::fprintf(stderr, "bingo: cannot draw offscreen: %s\n", renderer.ErrorText().c_str());
            return std::nullopt;
        }
        backend.renderer = renderer.Release();
    } else if (options.headless) {
        backend.renderer = std::make_unique<platform::NullRenderer>(size);
    } else {
        auto window = platform::SdlWindow::Open({static_cast<int>(size.x), static_cast<int>(size.y), "Bingo"});
        if (!window) {
            std::fprintf(stderr, "bingo: %s\n", window.ErrorText().c_str());
            return std::nullopt;
        }
        backend.window = window.Release();
        auto renderer = platform::SdlRenderer::ForWindow(backend.window->Handle());
        if (!renderer) {
            std::fprintf(stderr, "bingo: cannot draw in the window: %s\n", renderer.ErrorText().c_str());
            return std::nullopt;
        }
        backend.renderer = renderer.Release();
    }
    if (virtualTime) {
        backend.audio = std::make_unique<platform::NullAudio>();
        backend.clock = std::make_unique<platform::VirtualClock>(frameSeconds);
    } else {
        backend.audio = std::make_unique<platform::SdlAudio>();
        backend.clock = std::make_unique<platform::RealTimeClock>(50);
    }
    return backend;
}

bool WriteScreenshot(engine::Renderer& renderer, const std::string& path) {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    if (!renderer.ReadPixels(pixels, width, height)) {
        std::fprintf(stderr, "bingo: the renderer kept no pixels for the screenshot\n");
        return false;
    }
    auto written = platform::PngWriter::Write(path, pixels, width, height);
    if (!written) {
        std::fprintf(stderr, "bingo: cannot write %s: %s\n", path.c_str(), written.ErrorText().c_str());
        return false;
    }
    return true;
}

}  // namespace

int GameApp::Run(const GameOptions& options) {
    auto size = ParseSize(options.size);
    if (!size) {
        std::fprintf(stderr, "bingo: --size wants WIDTHxHEIGHT, such as 540x960\n");
        return 2;
    }
    std::optional<std::filesystem::path> givenDir;
    if (!options.dataDir.empty()) givenDir = options.dataDir;
    auto dataDir = platform::DataDir::Resolve(givenDir);
    if (!dataDir) {
        std::fprintf(stderr, "bingo: %s\n", dataDir.ErrorText().c_str());
        return 1;
    }
    platform::Logging::Setup(dataDir.Value(), options.debugLog);

    auto backend = OpenBackend(options, *size);
    if (!backend) return 1;
    engine::Renderer& renderer = *backend->renderer;

    // Everything the scenes reach is made before the engine and outlives it.
    auto services = GameServices::Start(dataDir.Value(), options.server, options.adsFailToFill);
    if (!services) return 1;
    const engine::Vec2 output = renderer.OutputSize();
    const float scale = std::min(output.x / referenceWidth, output.y / referenceHeight);
    GameArt art(renderer, platform::AssetPaths::Default(), scale, dataDir.Value() / "cache" / "art");
    namespace views = Tarsel::Code::Infrastructure::Views;
    views::SpriteSource::Set([&art](std::string_view name) { return art.Sprite(name); });
    views::MatchEffects matchEffects;
    views::EffectsService::Set(&matchEffects);
    engine::Engine engine;
    engine.SetScreenSize(output);
    GameScenes::Register(engine, *backend->audio, &services->match);
    engine.LoadScene(GameScenes::firstScene);

    const bool screenshot = !options.screenshot.empty();
    const auto endUs = [&]() -> std::optional<std::int64_t> {
        if (screenshot) return engine::ToMicros(options.screenshotAt);
        if (options.seconds) return engine::ToMicros(*options.seconds);
        return std::nullopt;
    }();
    while (true) {
        if (endUs && engine.GetClock().timeUs >= *endUs) break;
        if (backend->window) {
            auto events = backend->window->PollEvents();
            if (events.quit) break;
            for (const auto& pointer : events.pointers) engine.PushPointer(pointer);
            for (const auto& key : events.keys) engine.PushKey(key);
        }
        services->Poll();
        engine.Tick(static_cast<float>(backend->clock->NextFrame()));
        // A screenshot needs only the frame it shows; the offscreen rasteriser is not free.
        if (!screenshot) engine.Render(renderer);
    }
    if (screenshot) {
        engine.Render(renderer);
        if (!WriteScreenshot(renderer, options.screenshot)) return 1;
        spdlog::info("screenshot at {:.2f} s written to {}", options.screenshotAt, options.screenshot);
    }
    return 0;
}
