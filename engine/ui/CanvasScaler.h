#pragma once
#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine {

// Scales a root canvas with the screen: the canvas's rectangle becomes screen / scale in
// reference units, and its children are laid out in those units. The scale blends the
// width and height ratios logarithmically: 0 follows the width, 1 the height.
class CanvasScaler final : public Component {
public:
    Vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;

    float ScaleFactor() const { return _scaleFactor; }
    static float ScaleFor(Vec2 screen, Vec2 reference, float match);

    // Fits the canvas to the current screen now (the Canvas calls it every frame).
    void Apply();

protected:
    void OnEnable() override { Apply(); }

private:
    float _scaleFactor = 1;
};

}  // namespace engine
