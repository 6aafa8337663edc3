#pragma once
// The game's real scenes from the first one on, drawn with the game's art on the offscreen SDL
// renderer, with an audio device that remembers what it was asked to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/app/GameScenes.h"
#include "client/app/ScreenShape.h"
#include "client/ui/GameArt.h"
#include "engine/AudioDevice.h"
#include "engine/Engine.h"
#include "engine/LetterboxRenderer.h"
#include "engine/ui/Text.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/kit/TempDir.h"

namespace titletest {

// Remembers what it was asked to play, by clip file name.
class RecordingAudio final : public engine::AudioDevice {
public:
    int LoadClip(const std::string& path) override {
        names.push_back(std::filesystem::path(path).stem().string());
        return static_cast<int>(names.size()) - 1;
    }
    void PlayEffect(int clip, float) override { effects.push_back(names[clip]); }
    void PlayMusic(int clip, bool loop, float) override { music.push_back(names[clip] + (loop ? " loop" : "")); }
    void StopMusic() override { music.push_back("stop"); }
    void SetMusicVolume(float) override {}

    std::vector<std::string> names, effects, music;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// One frame as read back, with pixels addressed from the top left.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Rgb At(int x, int y) const {
        const auto* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Members in the order they must die: the engine before the art and the devices it holds.
class TitleFixture {
protected:
    explicit TitleFixture(int width = 360, int height = 640) {
        auto made = platform::SdlRenderer::Offscreen(width, height);
        if (!made) throw std::runtime_error(made.ErrorText());
        output = made.Release();
        renderer = std::make_unique<engine::LetterboxRenderer>(*output, ScreenShape::narrowestAspect,
                                                               ScreenShape::widestAspect, ScreenShape::barColor);
        const engine::Vec2 screen = renderer->OutputSize();
        art = std::make_unique<GameArt>(*renderer, platform::AssetPaths::Default(),
                                        std::min(screen.x / 720, screen.y / 1280), cache.Path());
        engine::Text::SetMeasureRenderer(renderer.get());
        engine = std::make_unique<engine::Engine>();
        engine->SetScreenSize(screen);
        GameScenes::Register(*engine, audio);
        engine->LoadScene(GameScenes::firstScene);
    }
    ~TitleFixture() {
        engine.reset();
        engine::Text::SetMeasureRenderer(nullptr);
    }

    Frame Draw() {
        engine->Render(*renderer);
        Frame frame;
        renderer->ReadPixels(frame.rgba, frame.width, frame.height);
        return frame;
    }
    void Step(double seconds) { engine->StepSeconds(seconds); }

    RecordingAudio audio;
    testkit::TempDir cache;
    std::unique_ptr<platform::SdlRenderer> output;
    std::unique_ptr<engine::LetterboxRenderer> renderer;  // as the game draws: bars round other shapes
    std::unique_ptr<GameArt> art;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace titletest
