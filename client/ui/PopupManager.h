#pragma once
#include <functional>
#include <vector>

#include "client/ui/Popup.h"
#include "client/ui/SceneSingleton.h"
#include "engine/base/Handle.h"

class DynamicCanvasScaler;

// Keeps the stack of open popups on the popup layer ("PopupCanvas"): opens templates by type
// over the scene, hides the one below unless the new one overlaps it, keeps the backdrop right
// under the top popup, and closes the top one on the back key.
class PopupManager final : public SceneSingleton<PopupManager> {
public:
    static constexpr int sortingOrder = 10;  // the lobby's counters sit at 1 below, 11 above

    std::vector<engine::Handle<Popup>> openedPopupList;  // the top is the back
    engine::Handle<DynamicCanvasScaler> canvasScaler;
    engine::Handle<engine::GameObject> popupParent;
    engine::Handle<engine::GameObject> backBlockPanel;
    // The current scene's SetCurrencyLayer; scene control sets it.
    std::function<void()> sceneCurrencyLayer;
    // Raises the scene's coin and power-up counters above the popups, for a popup that spends
    // them (the shop); the scene that has such counters sets it.
    std::function<void()> raiseCurrencyLayer;

    // The new top popup, or null (logged) when the type has no template.
    Popup* Open(PopupType type, std::function<void()> closeEvent = {});
    // Closes the top popup without its close action.
    void Close();
    // Empties the stack; no close action and no OnPopupClose override runs.
    void CloseAllPopup();
    Popup* GetCurrentPopup() const;
    PopupType GetCurrentPopupType() const;
    DynamicCanvasScaler* GetCanvasScaler() const { return canvasScaler.Get(); }
    void CloseByBackBlock();
    void SetBackBlockBlur();
    int OpenCount() const { return static_cast<int>(openedPopupList.size()); }

protected:
    void Awake() override;
    void Update() override;

private:
    void BuildLayer();
    void DropDead();
    void PlayTouch(bool enabled);
};
