// Draws the shop against the real server into PNG files, for looking at them: both tabs, the
// store's sheet, the pack offer and the reward popup after a purchase. Run by hand:
//   SHOP_LOOK_OUT=DIR shop_look
#include <cstdio>
#include <cstdlib>

#include "client/app/FirstLoadGame.h"
#include "client/app/TitleScreen.h"
#include "client/ui/GameArt.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/client/store/ShopFixture.h"

namespace shop_test {
namespace {

class ShopLook : public ShopFixture {
protected:
    // Draws the scene as it stands without stepping a frame, so the caller must first step far
    // enough for its last change and any opening animation to show.
    void Shoot(const std::string& name) {
        engine->Render(*renderer);
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
        const std::string path = outDir + "/" + name + ".png";
        ASSERT_TRUE(platform::PngWriter::Write(path, pixels, w, h));
        std::printf("%s\n", path.c_str());
    }
    std::string outDir = std::getenv("SHOP_LOOK_OUT") ? std::getenv("SHOP_LOOK_OUT") : ".";
    // These two are destroyed after TearDown, and so after Quit has dropped the engine whose scene
    // draws with them. The art is declared second because it is built on the renderer and has to
    // go first.
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<GameArt> art;
};

TEST_F(ShopLook, Screens) {
    // The same size as the screen Launch gives the engine, so the layout fills the picture
    // exactly.
    renderer = platform::SdlRenderer::Offscreen(720, 1280).Release();
    art = std::make_unique<GameArt>(*renderer, platform::AssetPaths::Default(), 1.0f, outDir + "/art-cache");
    // Done before the first popup opens, so the popups are built with their sprites in place.
    FirstLoadGame::FillSpriteHolders(*art);
    TitleScreen::BuildBackdrop(engine->ActiveScene());

    auto& shop = OpenShop(ShopToggleState::Coin);
    Shoot("shop-coins");
    shop.ChangeTogglePowerUp(true);
    engine->StepFrames(2);
    Shoot("shop-powerups");
    shop.ChangeToggleCoin(true);
    engine->StepFrames(2);
    Row(shop, 1).OnPressBuy();
    engine->StepFrames(2);
    Shoot("store-confirm");
    ASSERT_TRUE(Confirm(true));
    ASSERT_TRUE(Pump([&] { return Reward() != nullptr; }));
    engine->StepSeconds(0.5);
    Shoot("reward-after-purchase");
    // The reward has to be closed first, or the later wait for a reward popup could be met by this
    // one.
    PopupManager::Instance().GetCurrentPopup()->OnPopupClose();
    auto* pack = dynamic_cast<PopupStarterPack*>(PopupManager::Instance().Open(PopupType::PopupStarterPack));
    ASSERT_NE(pack, nullptr);
    pack->SetPopup(false);
    engine->StepSeconds(0.5);
    Shoot("pack-starter");
    pack->OnPopupClose();
    // Changed on the client alone, with no request to the server, to bring up a later pack without
    // buying the earlier ones.
    player->userData.user_tier = 3;
    pack = dynamic_cast<PopupStarterPack*>(PopupManager::Instance().Open(PopupType::PopupStarterPack));
    pack->SetPopup(true);
    engine->StepSeconds(0.5);
    Shoot("pack-power");
    pack->OnPressBuy();
    ASSERT_TRUE(Confirm(true));
    ASSERT_TRUE(Pump([&] { return Reward() != nullptr; }));
    engine->StepSeconds(0.5);
    Shoot("reward-after-pack");
}

}  // namespace
}  // namespace shop_test
