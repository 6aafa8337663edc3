/*
 * Fills the friends popup's list from the player data and handles taps on its rows. Each tab joins
 * two player lists into one row vector, and the button type given to a row decides which button it
 * shows. A tap sends a request; an accepted ask or add changes the player data first, then shrinks
 * the row away, and the end of that animation rebuilds the list through the owning popup. Rows are
 * reused and answers come later, so callbacks hold a handle and a copy of the uid instead of
 * relying on the row.
 */
#include "client/social/FriendScroll.h"

#include "client/analytics/AppEventManager.h"
#include "client/data/PlayerDataManager.h"
#include "client/net/NetRequestsAccount.h"
#include "client/social/PopupFriends.h"
#include "client/social/PopupMyUserProfile.h"
#include "client/social/RowAway.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UIManager.h"

namespace {

// Appends to what is already in rows, so the order of the calls is the order on screen: with two
// friends and one already asked, the Ask rows are 0 and 1 and the Asked row is 2.
void AddRows(std::vector<FriendData>& rows, const std::vector<PacketFriendListItem>& list, FriendButtonType button) {
    for (const auto& entry : list) {
        FriendData row;
        row.nickName = entry.nickname;
        row.uid = entry.uid;
        row.fb_uid = entry.fb_uid;
        row.buttonType = button;
        rows.push_back(std::move(row));
    }
}

}  // namespace

void FriendScroll::InitScroll(FriendToggleState toggleState, bool isResetView) {
    // Read before SetScroll replaces the rows, so a refresh without a reset can go back to the
    // place the player was looking at. Without content the value is a zero vector and is not used.
    const engine::Vec2 kept = content.Get() ? content.Get()->GetTransform().AnchoredPosition() : engine::Vec2{};
    const auto& player = PlayerDataManager::Instance();
    std::vector<FriendData> rows;
    if (toggleState == FriendToggleState::Friend) {
        AddRows(rows, player.friend_uid_list, FriendButtonType::Ask);
        AddRows(rows, player.friend_requested_bingo_list, FriendButtonType::Asked);
    } else {
        AddRows(rows, player.friend_recommended_list, FriendButtonType::Add);
        AddRows(rows, player.friend_requested_list, FriendButtonType::Request);
    }
    SetScroll(std::move(rows), itemTemplate);
    if (isResetView)
        MoveScrollByIndex(0, false, 0.5f, MoveScrollIndexType::First);
    else if (content.Get())
        MoveScrollByGoalPos(kept);
}

void FriendScrollItem::SetData(const FriendData& newData, int newIndex, DynamicScroll<FriendData>* scroll) {
    DynamicScrollItem<FriendData>::SetData(newData, newIndex, scroll);
    friendData = newData;
    // A reused row may have been shrinking away for the entry it showed before.
    _away.Kill();
    // A request sent for the previous entry no longer blocks this one; its answer is matched by
    // uid before it may remove the row.
    _busy = false;
    GetGameObject().GetTransform().SetLocalScale(1.0f);
    Refresh();
}

void FriendScrollItem::Refresh() {
    textNickName->text = friendData.nickName;
    textClubName->text = friendData.clubName;
    // All four go off first because a reused row still has the button of its previous entry
    // switched on.
    for (auto* button : {askButtonObj, askedButtonObj, addButtonObj, requestButtonObj}) button->SetActive(false);
    if (profileImage) profileImage->Refresh(friendData.fb_uid);
    switch (friendData.buttonType) {
        case FriendButtonType::Ask: askButtonObj->SetActive(true); break;
        case FriendButtonType::Asked: askedButtonObj->SetActive(true); break;
        case FriendButtonType::Add: addButtonObj->SetActive(true); break;
        case FriendButtonType::Request: requestButtonObj->SetActive(true); break;
    }
}

// The row's own list, not whatever popup is on top by then.
void FriendScrollItem::RefreshList() {
    // The cast gives null when the row has no parent or sits in another kind of list, and then
    // nothing is rebuilt. Passing false keeps the scroll position.
    auto* list = dynamic_cast<FriendScroll*>(parentScroll);
    if (list && list->owner) list->owner->InitScroll(false);
}

void FriendScrollItem::OnPressFriend() {
    if (_busy) return;
    _busy = true;
    ui::ShowLoading();
    // The row can be destroyed before the answer comes, so the callback asks the handle for it
    // each time instead of capturing this.
    engine::Handle<FriendScrollItem> self(this);
    // Copied because the row may show another player by the time the profile opens; the profile
    // must get the entry that was tapped.
    const FriendData shown = friendData;
    NetRequestUserInfo::Request(shown.uid, [self, shown](const ResPacketUserInfo& res) {
        ui::HideLoading();
        auto* row = self.Get();
        // Freed before the refusal check, since this request leaves the row in place whatever the
        // outcome.
        if (row) row->_busy = false;
        if (NetRequestUserInfo::Refused(res)) return;
        auto* popups = PopupManager::Registered();
        if (!popups) return;
        // The callback handed to the popup rebuilds this row's list, because a friend request sent
        // from the profile changes the player data the list is built from.
        auto* profile = dynamic_cast<PopupMyUserProfile*>(popups->Open(PopupType::PopupMyUserProfile, [self] {
            if (auto* live = self.Get()) live->RefreshList();
        }));
        if (profile) profile->SetData(ProfileType::UserProfile, shown, res.data.user);
    });
}

void FriendScrollItem::OnClickAsk() {
    if (_busy) return;
    _busy = true;
    ui::ShowLoading();
    engine::Handle<FriendScrollItem> self(this);
    const std::string uid = friendData.uid;
    NetRequestUserRequestBingo::Request(uid, [self, uid](const ResPacketUserRequestBingo& res) {
        ui::HideLoading();
        auto* row = self.Get();
        if (NetRequestUserRequestBingo::Refused(res)) {
            // Only a refusal frees the row here. After a success it stays busy while it shrinks,
            // so it can't send a second request, and SetData frees it for its next entry.
            if (row) row->_busy = false;
            return;
        }
        // Done whether or not the row still exists: the server has accepted the request, and the
        // next list built must show that.
        PlayerDataManager::Instance().MoveFriendToRequestedBingo(uid);
        if (auto* events = AppEventManager::Installed()) events->SendAppEventDailyBingoBallRequest();
        // A row reused for another player in the meantime must not be animated away for this
        // answer.
        if (row && row->friendData.uid == uid) row->RemoveRow();
    });
}

void FriendScrollItem::OnClickAdd() {
    if (_busy) return;
    _busy = true;
    ui::ShowLoading();
    engine::Handle<FriendScrollItem> self(this);
    const std::string uid = friendData.uid;
    NetRequestUserAddFriend::Request(uid, [self, uid](const ResPacketUserAddFriend& res) {
        ui::HideLoading();
        auto* row = self.Get();
        if (NetRequestUserAddFriend::Refused(res)) {
            // As with asking, a refused row can be tapped again, while an accepted one stays
            // locked until it is given data anew.
            if (row) row->_busy = false;
            return;
        }
        PlayerDataManager::Instance().MoveRecommendedToRequested(uid);
        if (auto* events = AppEventManager::Installed()) events->SendAppEventFriendsCall();
        if (row && row->friendData.uid == uid) row->RemoveRow();
    });
}

// The list is rebuilt only after the animation ends; rebuilding earlier would call SetData, which
// kills the tween and restores the full scale.
void FriendScrollItem::RemoveRow() {
    auto* list = dynamic_cast<FriendScroll*>(parentScroll);
    if (!list || !list->owner) return;
    engine::Handle<FriendScrollItem> self(this);
    _away = AnimateRowAway(GetGameObject(), *list->owner, [self] {
        if (auto* row = self.Get()) row->RefreshList();
    });
}
