/*
 * Fits a root canvas to the screen by scaling its transform and sizing its rectangle to the screen
 * divided by that scale, centred on the screen.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

float CanvasScaler::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    // A scale of 1 for an empty screen or reference avoids a logarithm of zero and keeps Apply's
    // division valid.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    float t = std::clamp(match, 0.0f, 1.0f);
    // A screen twice the reference width but of equal height gives logs 1 and 0; match 0.5 then
    // yields 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

void CanvasScaler::Apply() {
    // Only a root canvas follows the screen; a nested one lives in its parent's units.
    if (GetGameObject().Parent()) return;
    Vec2 screen = GetEngine().ScreenSize();
    _scaleFactor = ScaleFor(screen, referenceResolution, matchWidthOrHeight);
    RectTransform& t = GetTransform();
    // A 1440 x 2560 screen at scale 2 gives a canvas of 720 x 1280 units.
    Vec2 size = screen * (1 / _scaleFactor);
    if (t.AnchorMin() != Vec2{0.5f, 0.5f} || t.AnchorMax() != Vec2{0.5f, 0.5f})
        t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (t.Pivot() != Vec2{0.5f, 0.5f}) t.SetPivot({0.5f, 0.5f});
    if (t.AnchoredPosition() != Vec2{}) t.SetAnchoredPosition({});
    if (t.LocalRotation() != 0) t.SetLocalRotation(0);
    if (t.SizeDelta() != size) t.SetSizeDelta(size);
    if (t.LocalScale() != Vec2{_scaleFactor, _scaleFactor}) t.SetLocalScale(_scaleFactor);
}

}  // namespace engine
