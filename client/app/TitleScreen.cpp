/*
 * Lays out the title screen in code and hands back pointers to the pieces that change later.
 * BuildBackdrop makes the canvas and background alone, and Build adds the confetti, logo, buttons,
 * progress display and version line on top of it. The returned Parts own nothing: the objects
 * belong to the scene, and the pointers are good only as long as those objects exist.
 */
#include "client/app/TitleScreen.h"

#include "client/app/BobbingBalls.h"
#include "client/app/ConfettiDrift.h"
#include "client/app/SceneTitle.h"
#include "client/ui/UiBuild.h"
#include "engine/ui/GraphicRaycaster.h"
#include "platform/AppVersion.h"

namespace {

// The logo: five balls in a wave over a ribbon that carries the tagline.
void BuildLogo(engine::GameObject& canvas) {
    auto& logo = canvas.AddChild("Logo");
    ui::Put(logo, {{0.5f, 0.7f}, {0, 0}, {560, 240}});
    auto& bob = logo.AddComponent<BobbingBalls>();
    const char* letters[] = {"B", "I", "N", "G", "O"};
    for (int i = 0; i < 5; ++i) {
        const float lift = i % 2 == 1 ? 40 : 22;
        auto& ball = ui::AddImage(logo, std::string("Ball") + letters[i], std::string("logo_ball_") + letters[i],
                                  {{0.5f, 0.5f}, {-210.0f + 105 * i, lift}, {121, 123}});
        // The logo is decoration, so its images are kept from catching touches.
        ball.raycastTarget = false;
        bob.Add(ball.GetGameObject());
    }
    auto& ribbon = ui::AddImage(logo, "Ribbon", "logo_ribbon", {{0.5f, 0.5f}, {0, -72}, {522, 80}});
    ribbon.raycastTarget = false;
    // The band's face, inside its white edge, is the upper 62 of its 80 units.
    auto& tagline = ui::AddText(ribbon.GetGameObject(), "Tagline", "DAUB \u00b7 WIN \u00b7 PARTY",
                                {{0.5f, 0.5f}, {0, 5}, {400, 40}}, 34);
    tagline.bestFit = true;
    tagline.maxSize = 34;
    tagline.minSize = 16;
    tagline.outlineColor = {176, 20, 79, 255};
    tagline.outlineWidth = 3;
}

}  // namespace

engine::GameObject& TitleScreen::BuildBackdrop(engine::Scene& scene) {
    auto& canvas = ui::AddCanvas(scene, "UICanvas", 0);
    auto& background = ui::AddImage(canvas, "Background", "bg_lobby", {});
    ui::Stretch(background.GetGameObject());
    return canvas;
}

TitleScreen::Parts TitleScreen::Build(engine::Scene& scene) {
    auto& canvas = BuildBackdrop(scene);
    // Added here and not in BuildBackdrop, since the backdrop alone has no buttons to press.
    canvas.AddComponent<engine::GraphicRaycaster>();
    auto& confetti = canvas.AddChild("Confetti");
    ui::Stretch(confetti);
    confetti.AddComponent<ConfettiDrift>();
    BuildLogo(canvas);
    Parts parts;
    auto& social = ui::AddButton(canvas, "SocialButton", "button_blue", {{0.5f, 0.3f}, {0, 0}, {480, 110}},
                                 SceneTitle::socialLabel, 40);
    parts.socialButton = &social.GetGameObject();
    // Relies on the button having a child named Text with a Text component; the lookup is not
    // checked for null.
    parts.socialButtonText = social.GetGameObject().Find("Text")->GetComponent<engine::Text>();
    parts.guestButton = &ui::AddButton(canvas, "GuestButton", "button_green", {{0.5f, 0.3f}, {0, -140}, {480, 110}},
                                       "Play as Guest", 40)
                             .GetGameObject();
    // The data sync: a line saying what is under way over a bar of how far it got.
    auto& sync = canvas.AddChild("Sync");
    ui::Put(sync, {{0.5f, 0}, {0, 125}, {460, 80}});
    parts.progressPanel = &sync;
    // Hidden as a whole through the panel, so the bar and the line appear and vanish together.
    sync.SetActive(false);  // until there is something to say
    auto& track = ui::AddImage(sync, "Track", "gauge_bar_bg", {{0.5f, 0}, {0, 14}, {420, 24}});
    track.raycastTarget = false;
    auto& fill = ui::AddImage(track.GetGameObject(), "Fill", "gauge_bar_fill", {});
    ui::Stretch(fill.GetGameObject());
    // The image keeps the track's full size and shows only a share of itself, so progress is set
    // by the fill amount from 0 to 1 and not by resizing.
    fill.type = engine::ImageType::Filled;
    fill.raycastTarget = false;
    fill.SetFillAmount(0);
    parts.progressBar = &fill;
    auto& line = ui::AddText(sync, "Text", "", {{0.5f, 1}, {0, -18}, {460, 36}}, 26);
    line.font = "TextBold";
    line.outlineColor = {42, 26, 122, 255};
    line.outlineWidth = 2;
    parts.progressText = &line;
    auto& version =
        ui::AddText(canvas, "Version", std::string("v") + platform::AppVersion(), {{1, 0}, {-90, 30}, {160, 40}}, 24,
                    {226, 220, 255, 255}, engine::TextAnchor::MiddleRight);
    version.outlineColor = {42, 26, 122, 255};
    version.outlineWidth = 2;
    return parts;
}
