/*
 * Shows one ad at a time per view, on a canvas of its own in the persistent scene, and reports
 * through `finished` whether the countdown ran out. Present builds the view and draws its first
 * state, Update lowers `_remaining`, Refresh turns that into the text and the close button's
 * state, and Close ends it.
 */
#include "client/store/HouseAdView.h"

#include <algorithm>
#include <cmath>

#include "client/ui/UiBuild.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"

using Kind = platform::HouseAdNetwork::Kind;

void HouseAdView::Present(Kind kind, platform::HouseAdNetwork::Finished finished) {
    auto& engine = engine::Engine::Current();
    auto& canvas = ui::AddCanvas(engine.PersistentScene(), "HouseAdCanvas", sortingOrder);
    canvas.AddComponent<engine::GraphicRaycaster>();
    auto& view = canvas.AddComponent<HouseAdView>();
    view._kind = kind;
    view._finished = std::move(finished);
    view._remaining = kind == Kind::RewardedVideo ? rewardedSeconds : interstitialSeconds;

    // The whole screen takes the touches, so nothing below reacts while the ad shows.
    auto& back = ui::AddImage(canvas, "Back", "popup_panel", {});
    ui::Stretch(back.GetGameObject());
    back.SetColor({22, 28, 64, 255});
    ui::AddText(canvas, "Sponsor", kind == Kind::RewardedVideo ? "Watch to earn your reward" : "Advertisement",
                {{0.5f, 1}, {0, -120}, {660, 70}}, 40, {255, 220, 90, 255});
    ui::AddImage(canvas, "Art", "logo", {{0.5f, 0.5f}, {0, 160}, {520, 360}});
    ui::AddText(canvas, "Pitch", "BINGO NIGHTS\nFour cards. One room. Daub fast!",
                {{0.5f, 0.5f}, {0, -120}, {640, 160}}, 44);
    view._countdown = &ui::AddText(canvas, "Countdown", "", {{0.5f, 0}, {0, 300}, {600, 80}}, 48);
    auto& close = ui::AddImage(canvas, "BtnClose", "icon_close", {{1, 1}, {-70, -70}, {90, 90}});
    close.GetGameObject().AddComponent<engine::Button>().onClick.Subscribe(
        &view, "close", [target = &view](engine::Object&, const engine::ButtonClick&) { target->Close(); });
    view._closeButton = &close.GetGameObject();
    // Comes last because Refresh uses both the countdown text and the close button.
    view.Refresh();
}

void HouseAdView::Update() {
    if (_closed || _remaining <= 0) return;
    // Unscaled time keeps the countdown running while the game's time scale is zero. The clamp
    // makes it end at exactly 0.
    _remaining = std::max(0.0f, _remaining - engine::Time::UnscaledDeltaTime());
    Refresh();
}

void HouseAdView::Refresh() {
    // Rounding up keeps text and state in step: 0.2 s left still reads 1, and 0 appears only when
    // Close would report the ad as watched.
    const int seconds = static_cast<int>(std::ceil(_remaining));
    if (_kind == Kind::RewardedVideo)
        _countdown->text = seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned!";
    else
        _countdown->text = seconds > 0 ? std::to_string(seconds) : "";
    // An interstitial can be closed once its time is up; a video at any time, paying only at the end.
    _closeButton->SetActive(_kind == Kind::RewardedVideo || seconds == 0);
}

void HouseAdView::Close() {
    if (_closed) return;
    _closed = true;
    // The callback and the result are taken out of the view before it is destroyed, and `_closed`
    // makes sure a second click reports nothing.
    auto finished = std::move(_finished);
    const bool watched = _remaining <= 0;
    engine::Destroy(GetGameObject());
    if (finished) finished(watched);
}
