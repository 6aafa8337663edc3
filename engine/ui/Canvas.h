#pragma once
#include "engine/Component.h"

namespace engine {

// A drawing layer in screen space. A root canvas covers the screen (in reference units when a
// CanvasScaler sits beside it); a nested one with override sorting is drawn among the roots
// in its own order. Root canvases lay out their tree once per frame and again just before
// they are drawn, so the first frame on a new screen size is already right.
class Canvas final : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetSortingOrder(int order);
    void SetOverrideSorting(bool overrideSorting);

    bool IsRootCanvas() const;
    // The scaler's fit and every layout controller under this canvas, now.
    void UpdateLayout();

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnRender(RenderContext& ctx) override;

private:
    void ApplySorting();

    int _sortingOrder = 0;
    bool _overrideSorting = false;
};

}  // namespace engine
