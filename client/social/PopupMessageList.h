#pragma once
#include "client/social/MessageScroll.h"
#include "client/ui/Popup.h"

// What other players sent: friend requests to accept and requests for a ball to answer.
class PopupMessageList final : public Popup {
public:
    MessageScroll* messageScroll = nullptr;
    engine::GameObject* messageContentPanel = nullptr;
    engine::GameObject* noMessageObj = nullptr;

    void OnPopupShow() override;
    void OnPopupOpenAnimationStart() override;
    void OnPopupOpenAnimationComplete() override;
    void InitScroll(bool isResetView);
    void CloseMessage();
};
