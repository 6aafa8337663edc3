#pragma once
#include "client/social/FriendScroll.h"
#include "client/ui/Popup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// Friends (ask for a daily-bingo ball) and recommended players (send a friend request), as
// two tabs over one list. Every opening shows the recommended tab afresh.
class PopupFriends final : public Popup {
public:
    FriendScroll* friendScroll = nullptr;
    engine::Toggle* friendsToggle = nullptr;
    engine::Toggle* recommendedToggle = nullptr;
    engine::Text* friendsText = nullptr;
    engine::Text* noListText = nullptr;
    FriendToggleState currentToggleState = FriendToggleState::Friend;

    void OnPopupOpenAnimationStart() override;
    void OnPopupOpenAnimationComplete() override;
    void ChangeToggleFriends(bool isOn);
    void ChangeToggleRecommended(bool isOn);
    void ChangeTapToFriends(bool isOn);
    void ChangeTapToRecommended(bool isOn);
    void InitScroll(bool isResetView);

private:
    void Switch(FriendToggleState state);
};
