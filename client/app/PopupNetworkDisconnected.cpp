/*
 * Ties the connection notice to the loading indicator and to the way back to the title.
 */
#include "client/app/PopupNetworkDisconnected.h"

#include "client/app/SceneControlManager.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UIManager.h"

Popup* PopupNetworkDisconnected::Show() { return PopupManager::Instance().Open(PopupType::PopupNetworkDisconnected); }

// The failed request had raised the loading indicator.
void PopupNetworkDisconnected::OnPopupShow() {
    Popup::OnPopupShow();
    UIManager::Instance().HideLoading();
}

void PopupNetworkDisconnected::OnPopupClose() {
    Popup::OnPopupClose();
    // While a scene switch is already running this request is dropped, so closing the notice then
    // starts no second one.
    SceneControlManager::Instance().LoadSceneAsync(SceneType::Title, LoadingType::Fade_Default, 1.0f);
}
