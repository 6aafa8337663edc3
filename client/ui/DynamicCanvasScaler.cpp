/*
 * Sets the canvas scaler to the shared reference resolution and chooses whether width or height
 * drives the scale. The choice is made at start, on an orientation event and when Update sees a
 * new screen size.
 */
#include "client/ui/DynamicCanvasScaler.h"

#include "client/ui/UIManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

void DynamicCanvasScaler::Start() {
    scaler = GetComponent<engine::CanvasScaler>();
    RT = &GetTransform();
    if (!scaler) return;
    scaler->referenceResolution = UIManager::referenceResolution;
    // A fixed canvas gets the reference resolution only; its match is left as it was set.
    if (!isDynamicScale) return;
    UIManager::Instance().eventOrientation.Subscribe(this, &DynamicCanvasScaler::OnOrientation);
    SetResolution(ScreenOrientation::Unknown);
}

// A desktop window can change its aspect without turning over (9:16 to 3:4), so a new screen
// size recomputes the match too.
void DynamicCanvasScaler::Update() {
    if (isDynamicScale && scaler && GetEngine().ScreenSize() != _appliedScreen)
        SetResolution(ScreenOrientation::Unknown);
}

void DynamicCanvasScaler::OnDestroy() {
    // Uses Registered, since the manager may already be gone at teardown.
    if (auto* ui = UIManager::Registered()) ui->eventOrientation.Unsubscribe(this, &DynamicCanvasScaler::OnOrientation);
}

void DynamicCanvasScaler::SetResolution(ScreenOrientation) {
    if (!scaler) return;
    engine::Vec2 screen = GetEngine().ScreenSize();
    engine::Vec2 reference = scaler->referenceResolution;
    // A 9:16 reference (0.5625) on a 3:4 screen (0.75) matches height; a zero height falls back to
    // width.
    bool wider = screen.y > 0 && reference.y > 0 && reference.x / reference.y < screen.x / screen.y;
    scaler->matchWidthOrHeight = wider ? 1.0f : 0.0f;
    scaler->Apply();
    _appliedScreen = screen;
}
