#pragma once
#include <string>

#include "client/ui/SceneSingleton.h"
#include "client/ui/ScreenOrientation.h"
#include "engine/Routine.h"
#include "engine/base/Event.h"
#include "engine/base/Handle.h"
#include "engine/ui/CanvasGroup.h"

class CommonToolTip;

// The screen-wide services: the loading indicator shown while the player waits for the
// server, the one shared tooltip, and the orientation announcement the canvas scalers follow.
class UIManager final : public SceneSingleton<UIManager> {
public:
    static constexpr int loadingSortingOrder = 50;  // above the popups
    // Every canvas is laid out in these units: the game's portrait reference screen.
    static constexpr engine::Vec2 referenceResolution{720, 1280};

    ScreenOrientation CurrentOrientationLandscapeOrPortrait = ScreenOrientation::Unknown;
    engine::Event<ScreenOrientation> eventOrientation;
    engine::Template toolTipTemplate;  // the built-in look unless a scene sets another
    engine::Handle<engine::CanvasGroup> loadingUI;
    engine::Handle<CommonToolTip> toolTip;

    void ShowLoading();
    void HideLoading();
    bool IsLoadingShown() const;
    // Offset in output pixels from the pivot's world position.
    void ShowToolTip(engine::GameObject& pivotObject, engine::Vec2 offset, int dir, const std::string& title,
                     const std::string& desc);
    void HideToolTip();

protected:
    void Awake() override;
    void Update() override;

private:
    void BuildLoading();
    engine::Routine FadeLoading(float target);
    void Announce(ScreenOrientation orientation);

    engine::RoutineId _loadingFadeRoutine;
};

namespace ui {

// The loading indicator from code that may also run without the UI services (a test's bare scene).
inline void ShowLoading() {
    if (auto* manager = UIManager::Registered()) manager->ShowLoading();
}
inline void HideLoading() {
    if (auto* manager = UIManager::Registered()) manager->HideLoading();
}

}  // namespace ui
