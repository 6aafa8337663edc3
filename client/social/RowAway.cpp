/*
 * Joins a row's shrink animation to the state of its popup: the tween keeps a handle instead of a
 * pointer, and the popup is looked up again when the animation ends.
 */
#include "client/social/RowAway.h"

#include "client/ui/PopupManager.h"
#include "engine/Tweens.h"

bool IsPopupOpen(const Popup& popup) {
    auto* popups = PopupManager::Registered();
    if (!popups) return false;
    for (const auto& open : popups->openedPopupList)
        if (open.Get() == &popup) return true;
    return false;
}

engine::Tween AnimateRowAway(engine::GameObject& row, Popup& owner, std::function<void()> rebuild) {
    engine::Handle<Popup> popup(&owner);
    return engine::Tweens::Scale(row, 0.0f, 0.2f)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(0.1f)
        .OnComplete([popup, rebuild = std::move(rebuild)] {
            // The handle is tested first, so IsPopupOpen never receives a null popup.
            if (auto* live = popup.Get(); live && IsPopupOpen(*live)) rebuild();
        });
}
