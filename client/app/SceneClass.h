#pragma once
#include "client/app/SceneType.h"
#include "engine/Component.h"

// Base of each scene's root component. It registers itself with the scene switcher when it
// wakes, and hears the fixed moments of a switch.
class SceneClass : public engine::Component {
public:
    SceneType sceneType = SceneType::None;

    virtual void OnSceneHide() {}
    virtual void OnSceneShow() { SetCurrencyLayer(); }
    virtual void OnSceneLoadComplete() {}
    // Puts the scene's counters where the popup layer needs them.
    virtual void SetCurrencyLayer() {}

protected:
    void Awake() override;
};
