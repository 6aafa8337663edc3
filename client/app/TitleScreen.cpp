#include "client/app/TitleScreen.h"

#include "client/ui/UiBuild.h"
#include "platform/AppVersion.h"

void TitleScreen::Build(engine::Scene& scene) {
    auto& canvas = ui::AddCanvas(scene, "UICanvas", 0);
    auto& background = ui::AddImage(canvas, "Background", "bg_lobby", {});
    ui::Stretch(background.GetGameObject());
    ui::AddImage(canvas, "Logo", "logo", {{0.5f, 0.7f}, {0, 0}, {560, 360}}).preserveAspect = true;
    auto& facebook = ui::AddImage(canvas, "FacebookButton", "button_blue", {{0.5f, 0.3f}, {0, 0}, {480, 110}});
    ui::AddText(facebook.GetGameObject(), "Text", "Login With Facebook", {{0.5f, 0.5f}, {0, 4}, {440, 90}}, 40);
    auto& guest = ui::AddImage(canvas, "GuestButton", "button_green", {{0.5f, 0.3f}, {0, -140}, {480, 110}});
    ui::AddText(guest.GetGameObject(), "Text", "Play as Guest", {{0.5f, 0.5f}, {0, 4}, {440, 90}}, 40);
    ui::AddText(canvas, "Version", std::string("v") + platform::AppVersion(), {{1, 0}, {-90, 30}, {160, 40}}, 24,
                {255, 255, 255, 200}, engine::TextAnchor::MiddleRight);
}
