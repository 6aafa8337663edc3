/*
 * Runs a dimmed loading overlay with a spinner, one shared tooltip and the announcement of the
 * screen's orientation. The overlay is built once in the persistent scene and stays active from
 * ShowLoading until a fade to 0 has ended. The tooltip is made from its template on first use and
 * then moved to the parent of whatever it points at. Update compares the screen's sides with the
 * last announced orientation and raises the event when they no longer agree.
 */
#include "client/ui/UIManager.h"

#include <algorithm>

#include "client/ui/CommonToolTip.h"
#include "client/ui/ObjectGenerator.h"
#include "client/ui/UISpriteManager.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

void UIManager::Awake() {
    toolTipTemplate = CommonToolTip::Template();
    if (Registered() == this) BuildLoading();
}

void UIManager::BuildLoading() {
    auto& canvas = GetEngine().PersistentScene().CreateObject("LoadingCanvas");
    canvas.AddComponent<engine::CanvasScaler>();
    canvas.AddComponent<engine::Canvas>().SetSortingOrder(loadingSortingOrder);
    canvas.AddComponent<engine::GraphicRaycaster>();
    auto& overlay = canvas.AddChild("Loading");
    auto& rt = overlay.GetTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    // The dim overlay takes the touches beneath it while the player waits.
    overlay.AddComponent<engine::Image>().SetColor({0, 0, 0, 110});
    auto& ball = overlay.AddChild("Spinner");
    ball.GetTransform().SetSizeDelta({120, 120});
    // Touches pass through the spinner to the overlay behind it.
    ball.AddComponent<engine::Image>().raycastTarget = false;
    // Turns without end, one round in 1.2 s, and keeps turning when the game's time scale is 0.
    engine::Tweens::Rotate(ball, -360, 1.2f).SetEase(engine::Ease::Linear).SetLoops(-1).SetIgnoreTimeScale();
    loadingUI = &overlay.AddComponent<engine::CanvasGroup>();
    overlay.SetActive(false);
}

bool UIManager::IsLoadingShown() const {
    auto* group = loadingUI.Get();
    return group && group->GetGameObject().ActiveSelf();
}

void UIManager::ShowLoading() {
    auto* group = loadingUI.Get();
    if (!group || group->GetGameObject().ActiveSelf()) return;
    StopRoutine(_loadingFadeRoutine);
    // The sprites are filled after the services wake.
    if (auto* spinner = group->GetGameObject().Find("Spinner"))
        if (auto* sprites = UISpriteManager::Registered())
            spinner->GetComponent<engine::Image>()->sprite = sprites->bingoBall;
    group->GetGameObject().SetActive(true);
    group->SetAlpha(0);
    _loadingFadeRoutine = StartRoutine(FadeLoading(1));
}

void UIManager::HideLoading() {
    auto* group = loadingUI.Get();
    if (!group || !group->GetGameObject().ActiveSelf()) return;
    // Stops a fade-in that is still running, or two routines would pull the alpha both ways. The
    // new fade starts from the present alpha: from 0.5 it takes about 0.1 s.
    StopRoutine(_loadingFadeRoutine);
    _loadingFadeRoutine = StartRoutine(FadeLoading(0));
}

// Moves the alpha by 5 per second, so a full fade takes 0.2 s, about 12 frames at 60 a second. min
// and max stop the last step exactly on the target, which is what lets the loop end on a plain
// float comparison.
engine::Routine UIManager::FadeLoading(float target) {
    auto* group = loadingUI.Get();
    while (group && group->Alpha() != target) {
        co_await engine::NextFrame{};
        // The overlay may have been destroyed during the wait, so the pointer is fetched again
        // each frame before it is used.
        if (!(group = loadingUI.Get())) co_return;
        float step = 5 * engine::Time::DeltaTime();
        group->SetAlpha(target > group->Alpha() ? std::min(target, group->Alpha() + step)
                                                : std::max(target, group->Alpha() - step));
    }
    if (group && target == 0) group->GetGameObject().SetActive(false);
}

void UIManager::ShowToolTip(engine::GameObject& pivotObject, engine::Vec2 offset, int dir, const std::string& title,
                            const std::string& desc) {
    CommonToolTip* tip = toolTip.Get();
    // An empty handle means that no tooltip was made yet or that the last one was destroyed along
    // with its parent, so a new one is made.
    if (!tip) {
        engine::GameObject* made = ObjectGenerator::Instance().GenerateObject(&toolTipTemplate, pivotObject.Parent());
        tip = made ? made->GetComponent<CommonToolTip>() : nullptr;
        if (!tip) return;
        toolTip = tip;
    } else {
        tip->GetGameObject().SetParent(pivotObject.Parent(), false);
    }
    auto& object = tip->GetGameObject();
    object.SetActive(true);
    object.SetAsLastSibling();
    object.GetTransform().SetLocalScale(1);
    // Set after the parent is known, since a world position is turned into a local one under the
    // current parent.
    object.GetTransform().SetWorldPosition(pivotObject.GetTransform().WorldPosition() + offset);
    tip->SetText(title, desc, dir);
}

void UIManager::HideToolTip() {
    if (CommonToolTip* tip = toolTip.Get()) {
        tip->GetGameObject().SetActive(false);
        // Back under the pool's node: the scene it was shown in may be left next.
        tip->GetGameObject().SetParent(&ObjectGenerator::Instance().GetGameObject(), false);
    }
}

void UIManager::Announce(ScreenOrientation orientation) {
    CurrentOrientationLandscapeOrPortrait = orientation;
    eventOrientation.Raise(*this, orientation);
}

void UIManager::Update() {
    // While nobody listens the orientation stays unannounced, so the first listener gets it at the
    // next Update.
    if (eventOrientation.Count() == 0) return;
    engine::Vec2 screen = GetEngine().ScreenSize();
    // 1920 by 1080 is landscape; a square screen counts as portrait. The comparison with the last
    // value keeps the event from being raised every frame.
    if (screen.x > screen.y && CurrentOrientationLandscapeOrPortrait != ScreenOrientation::Landscape)
        Announce(ScreenOrientation::Landscape);
    else if (screen.y >= screen.x && CurrentOrientationLandscapeOrPortrait != ScreenOrientation::Portrait)
        Announce(ScreenOrientation::Portrait);
}
