// Draws the daily popups against a real local server into PNG files: each wheel turning and
// stopped, the daily card mid-game and with a line, the no-balls popup and the missions list.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>

#include "client/app/FirstLoadGame.h"
#include "client/core/scene/views/SpriteSource.h"
#include "client/daily/PopupDailyBingo.h"
#include "client/daily/PopupDailyMission.h"
#include "client/daily/PopupLobbySpin.h"
#include "client/ui/GameArt.h"
#include "client/ui/IngameSpriteManager.h"
#include "client/ui/UIManager.h"
#include "client/ui/UISpriteManager.h"
#include "client/ui/UiBuild.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/client/daily/DailyFixture.h"

namespace {

// A gtest fixture used outside gtest: the empty TestBody makes it a concrete class, so main can
// create it, and Start and Stop stand in for the SetUp and TearDown calls the test runner would
// make.
class Look final : public daily_test::DailyFixture {
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }

    std::string outDir;
    // Borrowed from main, which must set it before Shoot, since Save dereferences it.
    engine::Renderer* renderer = nullptr;
    // Cleared by a failed Save and not set again; later pictures are still tried, and main turns
    // it into the exit status.
    bool ok = true;

    void Save(const std::string& name) {
        engine.Render(*renderer);
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        const std::string path = outDir + "/" + name + ".png";
        // The order matters: ReadPixels fills pixels, w and h, and Write is reached only when that
        // worked.
        if (!renderer->ReadPixels(pixels, w, h) || !platform::PngWriter::Write(path, pixels, w, h)) {
            std::fprintf(stderr, "daily_look: cannot write %s\n", path.c_str());
            ok = false;
            return;
        }
        std::printf("%s\n", path.c_str());
    }

    // Turning, then at rest a moment before the prize popup covers it.
    void Wheel(PopupLobbySpin& popup, const std::string& name, bool pressed) {
        // With pressed true the spin has already been started by the end of a video, so no press
        // is made here.
        if (!pressed) popup.OnPressStartSpin();
        // Taken before the spin ends, because closing the prize moves the popup on to its next
        // wheel.
        Spin* wheel = popup.OfferedWheel();
        Run(0.7);
        Save(name + "_turning");
        Pump(
            [&] {
                // StopAngle is compared only once the result is in; until then a turning wheel
                // keeps the wait going, and a wheel that has stopped ends it.
                if (!wheel->isSpin || !popup.spinResult) return !wheel->isSpin;
                float gap = std::fabs(wheel->BoardAngle() - wheel->StopAngle());
                // The second test handles the wrap at a full turn: 359.9 against 0.1 gives a gap
                // of 359.8, yet the angles are 0.2 degrees apart.
                return gap < 0.3f || gap > 359.7f;
            },
            30);
        Save(name + "_stopped");
        Pump([&] { return Top() == PopupType::PopupGetReward; }, 10);
        CloseTop();
        Run(0.5);
    }

    void Shoot() {
        auto& canvas = ui::AddCanvas(engine.ActiveScene(), "Backdrop", 0);
        ui::Stretch(ui::AddImage(canvas, "Bg", "bg_lobby", {}).GetGameObject());

        auto* spin = Open<PopupLobbySpin>(PopupType::PopupLobbySpin);
        Run(0.5);
        Save("spin_free_idle");
        Wheel(*spin, "spin_free", false);
        engine.StepSeconds(PopupLobbySpin::closeButtonWaitSecond + 0.1);
        spin->OnPressStartSpin();
        engine.StepFrames(2);
        // The video watched to its end is what starts this spin, hence pressed is true in the next
        // call.
        FinishVideo(true);
        Wheel(*spin, "spin_ad", true);
        Save("spin_coin_idle");
        Wheel(*spin, "spin_coin", false);
        PopupManager::Instance().CloseAllPopup();

        // The fetch must follow the stored change and precede the opening, so the popup starts
        // from 60 balls.
        SetStored("ball", 60);
        FetchDailyBingo();
        auto* bingo = Open<PopupDailyBingo>(PopupType::PopupDailyBingo);
        Run(0.6);
        Save("bingo_receive_balls");
        CloseTop();
        auto call = [&] {
            bingo->OnClickCallBingoBall();
            Pump([&] { return !bingo->AwaitingAnswer(); });
        };
        // A line can come before the eighth call; the loop then stops early and the picture shows
        // that card.
        for (int i = 0; i < 8 && player->total_bingo_count == 0; ++i) call();
        Run(0.3);
        Save("bingo_mid_game");
        for (int i = 0; i < 60 && player->total_bingo_count == 0; ++i) {
            call();
            while (Top() == PopupType::PopupGetReward) CloseTop();
        }
        // Two moments of one sequence: the line at 0.4 seconds, its reward at 1.4.
        Run(0.4);
        Save("bingo_line");
        Run(1.0);
        Save("bingo_line_reward");
        PopupManager::Instance().CloseAllPopup();
        SetStored("ball", 0);
        FetchDailyBingo();
        // The earlier popup was closed, so the pointer is taken again before it is used.
        bingo = Open<PopupDailyBingo>(PopupType::PopupDailyBingo);
        Run(0.5);
        bingo->OnClickCallBingoBall();
        Run(0.5);
        Save("bingo_no_balls");
        PopupManager::Instance().CloseAllPopup();

        FetchGameInfo();
        Open<PopupDailyMission>(PopupType::PopupDailyMission);
        Run(0.8);
        Save("missions");
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = ".";
    CLI::App cli{"Draws the daily wheel, the daily bingo and the missions against a local server into PNG files."};
    cli.add_option("--out", outDir, "Folder for the PNG files");
    // Returns from main on --help or a bad option, before a renderer is made.
    CLI11_PARSE(cli, argc, argv);
    auto renderer = platform::SdlRenderer::Offscreen(720, 1280);
    if (!renderer) {
        std::fprintf(stderr, "daily_look: %s\n", renderer.ErrorText().c_str());
        return 1;
    }
    // Declared after the renderer and before look, so it is destroyed between them: it draws with
    // the renderer, and the sprite source below holds a reference to it.
    GameArt art(*renderer.Value(), platform::AssetPaths::Default(), 1.0f, outDir + "/art-cache");
    Tarsel::Code::Infrastructure::Views::SpriteSource::Set([&art](std::string_view name) { return art.Sprite(name); });
    Look look;
    look.outDir = outDir;
    look.renderer = renderer.Value().get();
    look.Start();
    FirstLoadGame::FillSpriteHolders(art);
    look.Shoot();
    look.Stop();
    return look.ok ? 0 : 1;
}
