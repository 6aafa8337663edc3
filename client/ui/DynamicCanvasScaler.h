#pragma once
#include "client/ui/ScreenOrientation.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/base/Event.h"
#include "engine/ui/CanvasScaler.h"

// Keeps a canvas's layout inside the screen: a screen wider than the reference aspect scales by
// its height, a narrower one (tall phones) by its width, so the reference area always fits.
class DynamicCanvasScaler final : public engine::Component {
public:
    bool isDynamicScale = true;  // follow orientation and size changes
    engine::CanvasScaler* scaler = nullptr;
    engine::RectTransform* RT = nullptr;

    // Recomputes the scaler's width-or-height match for the current screen.
    void SetResolution(ScreenOrientation orientation);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnOrientation(engine::Object&, const ScreenOrientation& orientation) { SetResolution(orientation); }

    engine::Vec2 _appliedScreen;
};
