/*
 * Builds the fade that covers a scene switch and plays it in both directions as routines the
 * caller can wait on. Build makes the canvas and one inactive curtain, LoadingStart activates and
 * darkens it, and LoadingEnd clears it and deactivates it again. The curtain's active flag is the
 * only record of its being up, and IsShown reads just that.
 */
#include "client/app/SceneLoading.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

namespace {

engine::AnimationState Fade(const char* name, float from, float to) {
    return {name,
            SceneLoading::fadeSeconds,
            false,
            {{"",
              engine::AnimatedProperty::Alpha,
              {engine::Keyframe::At(0, from), engine::Keyframe::At(SceneLoading::fadeSeconds, to)}}}};
}

}  // namespace

SceneLoading& SceneLoading::Build(engine::Scene& scene) {
    auto& canvas = scene.CreateObject("SceneLoadingCanvas");
    canvas.AddComponent<engine::CanvasScaler>();
    canvas.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
    canvas.AddComponent<engine::GraphicRaycaster>();
    auto& loading = canvas.AddComponent<SceneLoading>();
    auto& fade = canvas.AddChild("Fade_Default");
    auto& rt = fade.GetTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    // While it is drawn, the curtain takes every touch.
    fade.AddComponent<engine::Image>().SetColor({8, 12, 40, 255});
    fade.AddComponent<engine::CanvasGroup>();
    auto& animator = fade.AddComponent<engine::Animator>();
    animator.AddState(Fade("LoadingStart", 0, 1));
    animator.AddState(Fade("LoadingEnd", 1, 0));
    fade.SetActive(false);
    // The position in this list is the LoadingType value: Fade_Default is 0, so its animator has
    // to be entry 0.
    loading.loadingAnimation.push_back(&animator);
    return loading;
}

// None is -1 and turns into a huge index when cast, so it is ruled out by name as well as by the
// size check. A null result makes both routines finish at once.
engine::Animator* SceneLoading::Curtain(LoadingType type) const {
    auto i = static_cast<std::size_t>(type);
    return type != LoadingType::None && i < loadingAnimation.size() ? loadingAnimation[i].Get() : nullptr;
}

bool SceneLoading::IsShown() const {
    for (const auto& a : loadingAnimation)
        if (a && a->GetGameObject().ActiveSelf()) return true;
    return false;
}

engine::Routine SceneLoading::LoadingStart(LoadingType type) {
    engine::Animator* curtain = Curtain(type);
    if (!curtain) co_return;
    curtain->GetGameObject().SetActive(true);
    curtain->Play("LoadingStart");
    co_await engine::EndOfFrame{};
    co_await engine::WaitSeconds{curtain->CurrentStateLength()};
}

engine::Routine SceneLoading::LoadingEnd(LoadingType type) {
    engine::Animator* curtain = Curtain(type);
    if (!curtain) co_return;
    curtain->Play("LoadingEnd");
    co_await engine::EndOfFrame{};
    co_await engine::WaitSeconds{curtain->CurrentStateLength()};
    // Deactivated only after the fade has run its length; any earlier would cut it short and make
    // IsShown false too soon.
    curtain->GetGameObject().SetActive(false);
}
