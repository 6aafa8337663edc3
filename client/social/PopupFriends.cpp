/*
 * Runs the two tabs of the friends popup over one shared list. A tab change stores the new state,
 * updates the notice for an empty list and rebuilds the rows from the top, while later refreshes
 * from rows reuse the stored state and keep the position. Scrolling is off while the opening
 * animation runs.
 */
#include "client/social/PopupFriends.h"

#include <string>

#include "client/data/PlayerDataManager.h"

void PopupFriends::OnPopupOpenAnimationStart() {
    Popup::OnPopupOpenAnimationStart();
    ChangeToggleRecommended(true);
    // Needed although the toggle call above can switch too: if the recommended tab was still
    // current from the last opening, that call changes nothing and the list would stay old.
    Switch(FriendToggleState::Recommended);
    friendScroll->GetGameObject().SetActive(true);
    friendScroll->SetEnabled(false);
    const auto& player = PlayerDataManager::Instance();
    // Players already asked for a ball still count as friends: three not yet asked and two asked
    // give "Friends (5)".
    friendsText->text =
        "Friends (" + std::to_string(player.friend_uid_list.size() + player.friend_requested_bingo_list.size()) + ")";
}

void PopupFriends::OnPopupOpenAnimationComplete() {
    Popup::OnPopupOpenAnimationComplete();
    friendScroll->SetEnabled(true);
}

void PopupFriends::ChangeToggleFriends(bool isOn) {
    friendsToggle->SetIsOn(isOn);
    ChangeTapToFriends(isOn);
}

void PopupFriends::ChangeToggleRecommended(bool isOn) {
    recommendedToggle->SetIsOn(isOn);
    ChangeTapToRecommended(isOn);
}

void PopupFriends::ChangeTapToFriends(bool isOn) {
    // Turning a toggle off, or on for the tab already shown, does nothing, so the list isn't
    // rebuilt and sent back to the top.
    if (isOn && currentToggleState != FriendToggleState::Friend) Switch(FriendToggleState::Friend);
}

void PopupFriends::ChangeTapToRecommended(bool isOn) {
    if (isOn && currentToggleState != FriendToggleState::Recommended) Switch(FriendToggleState::Recommended);
}

void PopupFriends::Switch(FriendToggleState state) {
    currentToggleState = state;
    const auto& player = PlayerDataManager::Instance();
    const bool empty = state == FriendToggleState::Friend
                           ? player.friend_uid_list.empty() && player.friend_requested_bingo_list.empty()
                           : player.friend_recommended_list.empty() && player.friend_requested_list.empty();
    noListText->GetGameObject().SetActive(empty);
    noListText->text =
        state == FriendToggleState::Friend ? "You have no friends." : "Looking for a nice person for you...";
    InitScroll(true);
}

void PopupFriends::InitScroll(bool isResetView) { friendScroll->InitScroll(currentToggleState, isResetView); }
