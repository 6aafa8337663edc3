/*
 * Turns the options into a running game and an exit code. RunGame checks the flags, opens the back
 * end, then makes the services, the art and the engine in that order, so that leaving the function
 * destroys them in reverse and the engine goes before what it uses. Each turn of the loop takes
 * input, polls the server, ticks the engine and draws. Headless and screenshot runs have no window
 * or sound and take their time from a virtual clock.
 */
#include "client/app/GameApp.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "client/app/AutoPlayer.h"
#include "client/app/FirstLoadGame.h"
#include "client/app/GameScenes.h"
#include "client/app/GameServices.h"
#include "client/app/RandomSeeds.h"
#include "client/app/ScreenShape.h"
#include "client/core/scene/views/SpriteSource.h"
#include "client/ui/GameArt.h"
#include "engine/Engine.h"
#include "engine/LetterboxRenderer.h"
#include "platform/DataDir.h"
#include "platform/Logging.h"
#include "platform/RealTimeClock.h"
#include "platform/VirtualClock.h"
#include "platform/art/SvgRaster.h"
#include "platform/sdl/NullAudio.h"
#include "platform/sdl/NullRenderer.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {

constexpr float frameSeconds = 0.02f;  // 50 frames per second
constexpr float referenceWidth = 720, referenceHeight = 1280;
constexpr engine::Color backdropColor{42, 26, 122, 255};
// A resized window is drawn from the art at its old scale until the size has held this long.
constexpr int steadyFramesBeforeRedraw = 15;

// The smaller ratio wins, so the whole reference layout fits: 540x960 gives 0.75 both ways, while
// 1080x1280 gives min(1.5, 1) = 1.
float ScaleFor(engine::Vec2 viewport) { return std::min(viewport.x / referenceWidth, viewport.y / referenceHeight); }

// The window's icon: the logo's first ball.
void SetIcon(platform::SdlWindow& window, const platform::AssetPaths& paths) {
    std::ifstream in(paths.artDir / "logo_ball_B.svg", std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), {});
    auto icon = platform::RasteriseSvg(svg, 1);
    if (!icon) {
        // An icon that cannot be drawn does not end the run; the window simply goes on without it.
        spdlog::warn("window icon: {}", icon.ErrorText());
        return;
    }
    const auto& image = icon.Value().image;
    window.SetIcon(image.width, image.height, image.rgba.data());
}

// The final %c catches leftovers: "540x960" fills two fields and passes, "540x960px" fills three
// and is refused, and so is "540", which fills one. Widths outside 90 to 8192 and heights outside
// 160 to 8192 are refused too.
std::optional<engine::Vec2> ParseSize(const std::string& text) {
    int width = 0, height = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2) return std::nullopt;
    if (width < 90 || height < 160 || width > 8192 || height > 8192) return std::nullopt;
    return engine::Vec2{static_cast<float>(width), static_cast<float>(height)};
}

// Everything that depends on how this run meets the machine.
struct Backend {
    // Members are destroyed in reverse order, so the renderer goes before the window it draws in.
    // Keep the window first.
    std::unique_ptr<platform::SdlWindow> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::AudioDevice> audio;
    std::unique_ptr<platform::FrameClock> clock;
};

// The screenshot case is tested before the headless one because it needs real pixels, so a run
// with both flags draws offscreen. A failure is printed here and returned as nullopt, which the
// caller turns into exit code 1.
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
        platform::WindowOptions shape;
        shape.width = static_cast<int>(size.x);
        shape.height = static_cast<int>(size.y);
        auto window = platform::SdlWindow::Open(shape);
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
        // Each frame counts as 0.02 s of game time, so one second is 50 frames whatever the
        // machine's speed.
        backend.clock = std::make_unique<platform::VirtualClock>(frameSeconds);
    } else {
        backend.audio = std::make_unique<platform::SdlAudio>();
        backend.clock = std::make_unique<platform::RealTimeClock>(50);
    }
    return backend;
}

// Reads back the frame drawn last, so a Render has to come first. Both a renderer without pixels
// and a failed write print their reason and return false.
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

// Declared ahead because Run calls it and its body stands further down.
int RunGame(const GameOptions& options);

}  // namespace

// Whatever escapes the game ends it with a line saying what failed, never a bare abort.
int GameApp::Run(const GameOptions& options) {
    try {
        return RunGame(options);
    } catch (const std::exception& e) {
        spdlog::critical("stopped: {}", e.what());
        std::fprintf(stderr, "bingo: stopped: %s\n", e.what());
    } catch (...) {
        spdlog::critical("stopped by an unknown failure");
        std::fprintf(stderr, "bingo: stopped by an unknown failure\n");
    }
    // Both handlers end up here, so an exception gives the same exit code as a run that could not
    // start.
    return 1;
}

namespace {

int RunGame(const GameOptions& options) {
    // The flags are checked before anything is opened, so a bad one returns 2 without a window or
    // a data directory.
    auto size = ParseSize(options.size);
    if (!size) {
        std::fprintf(stderr, "bingo: --size wants WIDTHxHEIGHT, such as 540x960\n");
        return 2;
    }
    const auto storeMode = platform::SandboxStore::ParseMode(options.storeMode);
    if (!storeMode) {
        std::fprintf(stderr, "bingo: --store-mode wants normal, deferred or failing\n");
        return 2;
    }
    std::optional<std::filesystem::path> givenDir;
    if (!options.dataDir.empty()) givenDir = options.dataDir;
    auto dataDir = platform::DataDir::Resolve(givenDir);
    if (!dataDir) {
        std::fprintf(stderr, "bingo: %s\n", dataDir.ErrorText().c_str());
        return 1;
    }
    // Logging is set up from the data directory, so the failures above can only be told on stderr.
    platform::Logging::Setup(dataDir.Value(), options.debugLog);
    // Seeded before the services and scenes are made, so that none of them draws a number first.
    RandomSeeds::Seed(options.seed);

    auto backend = OpenBackend(options, *size);
    if (!backend) return 1;
    engine::LetterboxRenderer renderer(*backend->renderer, ScreenShape::narrowestAspect, ScreenShape::widestAspect,
                                       ScreenShape::barColor);
    const auto paths = platform::AssetPaths::Default();
    if (backend->window) SetIcon(*backend->window, paths);
    // The title's colour while the art is drawn and the local server starts, not a black window.
    renderer.BeginFrame(backdropColor);
    renderer.EndFrame();

    // Everything the scenes reach is made before the engine and outlives it.
    auto started =
        GameServices::Start(dataDir.Value(), options.server, options.headless || !options.screenshot.empty(),
                            options.adsFailToFill, *storeMode, options.matches > 0 ? options.seed : std::nullopt);
    if (!started) {
        spdlog::error("{}", started.ErrorText());
        std::fprintf(stderr, "bingo: %s\n", started.ErrorText().c_str());
        return 1;
    }
    const auto services = started.Release();
    engine::Vec2 output = renderer.OutputSize();
    GameArt art(renderer, paths, ScaleFor(output), dataDir.Value() / "cache" / "art");
    namespace views = Tarsel::Code::Infrastructure::Views;
    // The function holds the art by reference, so it can be called only while RunGame is running.
    views::SpriteSource::Set([&art](std::string_view name) { return art.Sprite(name); });
    engine::Engine engine;
    // The size is given before the first scene is loaded, so its layout has a screen to fit.
    engine.SetScreenSize(output);
    GameScenes::Register(engine, *backend->audio, options.match, options.autoplay);
    engine.LoadScene(GameScenes::firstScene);
    AutoPlayer* autoPlayer = nullptr;
    if (options.matches > 0) {
        // It lives in the persistent scene because its matches lead through several scene loads,
        // which would destroy an object of an ordinary scene.
        autoPlayer = &engine.PersistentScene().CreateObject("AutoPlayer").AddComponent<AutoPlayer>();
        autoPlayer->matches = options.matches;
        autoPlayer->cards = options.cards;
    }

    const bool screenshot = !options.screenshot.empty();
    // The end is measured in game time, and a screenshot's time takes precedence over the seconds
    // option. A screenshot at 2.5 s gives 2500000 microseconds, about 125 ticks of 0.02 s. With
    // neither set there is no end time, and the loop runs until the window is closed or the
    // automatic player finishes.
    const auto endUs = [&]() -> std::optional<std::int64_t> {
        if (screenshot) return engine::ToMicros(options.screenshotAt);
        if (options.seconds) return engine::ToMicros(*options.seconds);
        return std::nullopt;
    }();
    int steadyFrames = 0;
    while (true) {
        if (endUs && engine.GetClock().timeUs >= *endUs) break;
        // This returns at once with the player's own code and so passes by the screenshot step
        // below.
        if (autoPlayer && autoPlayer->Finished()) return autoPlayer->ExitCode();
        if (backend->window) {
            auto events = backend->window->PollEvents();
            if (events.quit) break;
            for (auto pointer : events.pointers) {
                // The window's coordinates include the letterbox bars, while the engine works in
                // the viewport between them.
                pointer.position = renderer.ToViewport(pointer.position);
                engine.PushPointer(pointer);
            }
            for (const auto& key : events.keys) engine.PushKey(key);
            // Each change of size restarts the count, so dragging the window's edge does not
            // redraw the art at every step. The count is compared for equality, so a size that
            // holds is tested once, after 15 frames or about 0.3 s. A viewport that goes from
            // 540x960 to 600x960 keeps the scale 0.75 and needs no redraw.
            if (renderer.OutputSize() != output) {
                output = renderer.OutputSize();
                steadyFrames = 0;
            } else if (++steadyFrames == steadyFramesBeforeRedraw && ScaleFor(output) != art.Scale()) {
                art.Rescale(ScaleFor(output), engine);
                // The holders were filled from the art at its old scale, so they are filled again,
                // and only after the redraw.
                FirstLoadGame::FillSpriteHolders(art);
            }
        }
        // A match opened from the command line is for looking and measuring: reproducible.
        options.match > 0 || autoPlayer ? services->PollAwaitingServer() : services->Poll();
        // The server is polled before the tick, so that this frame's updates can already work with
        // what arrived.
        engine.Tick(static_cast<float>(backend->clock->NextFrame()));
        // A screenshot needs only the frame it shows; the offscreen rasteriser is not free.
        if (!screenshot) engine.Render(renderer);
    }
    if (screenshot) {
        // The loop left out its drawing, so the state after the last tick is drawn here, just
        // before the pixels are read.
        engine.Render(renderer);
        if (!WriteScreenshot(renderer, options.screenshot)) return 1;
        spdlog::info("screenshot at {:.2f} s written to {}", options.screenshotAt, options.screenshot);
    }
    return 0;
}

}  // namespace
