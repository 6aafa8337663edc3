#pragma once
#include "engine/Component.h"
#include "engine/ui/Layout.h"

namespace engine {

// Sizes its own object to what its content asks for (a text's measure, a group's children).
class ContentSizeFitter final : public Component, public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool ControlsSelf() const override { return true; }

private:
    void Fit(int axis);
};

}  // namespace engine
