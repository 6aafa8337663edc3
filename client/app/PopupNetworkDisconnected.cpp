#include "client/app/PopupNetworkDisconnected.h"

#include "client/app/SceneControlManager.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UIManager.h"

Popup* PopupNetworkDisconnected::Show() {
    auto* popups = PopupManager::Instance();
    return popups ? popups->Open(PopupType::PopupNetworkDisconnected) : nullptr;
}

// The failed request had raised the loading indicator.
void PopupNetworkDisconnected::OnPopupShow() {
    Popup::OnPopupShow();
    if (auto* ui = UIManager::Instance()) ui->HideLoading();
}

void PopupNetworkDisconnected::OnPopupClose() {
    Popup::OnPopupClose();
    if (auto* scenes = SceneControlManager::Instance()) scenes->LoadSceneAsync(SceneType::Title, LoadingType::Fade_Default, 1.0f);
}
