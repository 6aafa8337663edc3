/*
 * Shows the message list when the popup opens, with the content panel closed and scrolling held
 * back until the opening animation ends. Rows call InitScroll again after an answer, so the list
 * and its empty notice stay in step.
 */
#include "client/social/PopupMessageList.h"

#include "client/data/PlayerDataManager.h"

void PopupMessageList::OnPopupShow() {
    Popup::OnPopupShow();
    CloseMessage();
}

void PopupMessageList::OnPopupOpenAnimationStart() {
    Popup::OnPopupOpenAnimationStart();
    InitScroll(true);
    messageScroll->SetEnabled(false);
}

void PopupMessageList::OnPopupOpenAnimationComplete() {
    Popup::OnPopupOpenAnimationComplete();
    messageScroll->SetEnabled(true);
}

// The empty notice follows the list, also after the last message was answered.
void PopupMessageList::InitScroll(bool isResetView) {
    messageScroll->InitScroll(isResetView);
    noMessageObj->SetActive(PlayerDataManager::Instance().userMessages.empty());
}

void PopupMessageList::CloseMessage() {
    messageScroll->GetGameObject().SetActive(true);
    // The panel is optional, while the list object must be set.
    if (messageContentPanel) messageContentPanel->SetActive(false);
}
