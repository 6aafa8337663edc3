// The shop opening at 720 x 1280 on the software renderer: its open, then each frame of its
// grow-in animation updated and drawn, against the 20 ms frame budget.
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "bench/common/BenchReport.h"
#include "client/app/FirstLoadGame.h"
#include "client/app/TitleScreen.h"
#include "client/data/LocalStorage.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/store/PopupIAPShop.h"
#include "client/store/ShopPopups.h"
#include "client/ui/GameArt.h"
#include "client/ui/ObjectGenerator.h"
#include "client/ui/PopupList.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UIManager.h"
#include "client/ui/UiServices.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

constexpr double frameBudget = 0.020;
constexpr int animationFrames = 15;  // 0.1 s delay and 0.2 s growth at 50 frames a second

// The least of the game that the shop needs: stores, an offscreen renderer, art and an engine with
// the UI services. It installs process-wide instances, so only one Shop may be alive at a time.
struct Shop {
    Shop() {
        // The process id keeps simultaneous runs out of each other's directory.
        dir = std::filesystem::temp_directory_path() / ("bench-shop-" + std::to_string(::getpid()));
        storage = LocalStorage::Open(dir).Release();
        spec = std::make_unique<SpecDataManager>(*storage);
        SpecDataManager::SetInstance(spec.get());
        for (int sid = 1; sid <= 6; ++sid) {
            // For sid 3 this row holds 3000 and 3.99. The rows exist only in memory and are added
            // before anything opens the shop.
            spec->data.specShopCoin.push_back(
                {sid, "bingo.coins.0" + std::to_string(sid), "", 1000 * sid, 0.99 + sid, 1});
            spec->data.specShopItem.push_back({sid, "", 5 * sid, 500 * sid, 1});
        }
        player = std::make_unique<PlayerDataManager>(*storage, *spec);
        PlayerDataManager::SetInstance(player.get());
        renderer = platform::SdlRenderer::Offscreen(720, 1280).Release();
        art = std::make_unique<GameArt>(*renderer, platform::AssetPaths::Default(), 1.0f, dir / "art");
        engine.SetScreenSize({720, 1280});
        auto& services = engine.PersistentScene().CreateObject("Services");
        services.AddComponent<engine::EventSystem>();
        AddUiServices(services);
        engine.StepFrames(1);
        FirstLoadGame::FillSpriteHolders(*art);
        ShopPopups::Register(PopupList::Instance());
        TitleScreen::BuildBackdrop(engine.ActiveScene());
    }
    ~Shop() {
        // The destructor body runs before the members are destroyed, so the global pointers are
        // cleared while their objects still exist.
        PlayerDataManager::SetInstance(nullptr);
        SpecDataManager::SetInstance(nullptr);
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(dir, ignored);
    }

    // Destruction runs upwards from the last member: the engine and its scenes go first, then the
    // art, then the renderer it was built on, and the storage after the managers that were given
    // it.
    std::filesystem::path dir;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<SpecDataManager> spec;
    std::unique_ptr<PlayerDataManager> player;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<GameArt> art;
    engine::Engine engine;
};

// One iteration: the shop opened on its coin tab and its animation's frames, then closed.
void BM_ShopOpenAnimation(benchmark::State& state) {
    Shop shop;
    for (auto _ : state) {
        auto* popup = dynamic_cast<PopupIAPShop*>(PopupManager::Instance().Open(PopupType::PopupIAPShop));
        popup->ChangeToggleCoin(true);
        for (int i = 0; i < animationFrames; ++i) {
            // Fifteen steps of 0.02 s cover the 0.3 s of delay and growth.
            shop.engine.Tick(0.02f);
            shop.engine.Render(*shop.renderer);
        }
        PopupManager::Instance().Close();
        // This tick follows the close and draws nothing. It is the sixteenth frame of the
        // iteration, which is why main divides by animationFrames + 1.
        shop.engine.Tick(0.02f);
    }
}
BENCHMARK(BM_ShopOpenAnimation)->MinTime(2.0);

// The same frames with no popup: what drawing the screen behind it costs on its own.
void BM_BackdropFrame(benchmark::State& state) {
    // Set up exactly as for the shop benchmark but without opening a popup, so the two differ by
    // the shop's own cost.
    Shop shop;
    for (auto _ : state) {
        shop.engine.Tick(0.02f);
        shop.engine.Render(*shop.renderer);
    }
}
BENCHMARK(BM_BackdropFrame)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunAndReport(argc, argv, [](const bench::Results& r) {
        // The minimum time is part of each reported name, so these keys must follow any change to
        // MinTime.
        const double open = bench::At(r, "BM_ShopOpenAnimation/min_time:2.000");
        const double backdrop = bench::At(r, "BM_BackdropFrame/min_time:1.000");
        // An iteration of 32 ms would be 2 ms a frame over 16 frames, or 0.10 of the 20 ms budget.
        bench::Figure("shop_open_animation_frame", open / (animationFrames + 1) / frameBudget, "budget", "< 0.10");
        bench::Figure("shop_open_animation_frame_over_backdrop",
                      backdrop > 0 ? open / (animationFrames + 1) / backdrop : 0, "x", "");
    });
}
