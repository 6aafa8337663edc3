/*
 * Builds the message list from the player's stored messages and carries out accept, send and
 * delete for a row. Send goes through the accept handler, so both end in the same request, keyed
 * by the message's mid. Once the server agrees, the message is removed from the player data, the
 * row shrinks away, and the owning popup then rebuilds the list. Callbacks hold a handle and the
 * mid, because the row may be gone or reused when the answer comes.
 */
#include "client/social/MessageScroll.h"

#include <spdlog/spdlog.h>

#include "client/analytics/AppEventManager.h"
#include "client/data/PlayerDataManager.h"
#include "client/net/NetRequestsAccount.h"
#include "client/social/PopupMessageList.h"
#include "client/social/RowAway.h"

void MessageScroll::InitScroll(bool isResetView) {
    std::vector<MessageData> rows;
    // The values fill MessageData by position, so their order must follow the order of its fields;
    // swapping two strings would still compile.
    for (const auto& entry : PlayerDataManager::Instance().userMessages)
        rows.push_back({entry.sender_uid, entry.fb_uid, entry.nickname, entry.message, entry.mid, entry.type});
    // Taken before the rows are replaced, so that a refresh after an answered message leaves the
    // list where it was.
    const engine::Vec2 kept = content.Get() ? content.Get()->GetTransform().AnchoredPosition() : engine::Vec2{};
    SetScroll(std::move(rows), itemTemplate);
    if (isResetView)
        MoveScrollByIndex(0, false, 0.5f, MoveScrollIndexType::Center);
    else if (content.Get())
        MoveScrollByGoalPos(kept);
}

void MessageScrollItem::SetData(const MessageData& newData, int newIndex, DynamicScroll<MessageData>* scroll) {
    DynamicScrollItem<MessageData>::SetData(newData, newIndex, scroll);
    messageData = newData;
    // Stopped before the scale is restored; a tween still running for the previous message would
    // go on shrinking the reused row and later refresh the list.
    _away.Kill();
    _busy = false;
    GetGameObject().GetTransform().SetLocalScale(1.0f);
    Refresh();
}

void MessageScrollItem::Refresh() {
    spdlog::debug("Refresh !!!! ");
    if (profileImage) profileImage->Refresh(messageData.fb_uid);
    textMessage->text = messageData.message;
    sendButtonObj->SetActive(false);
    acceptButtonObj->SetActive(false);
    // Type 1 gets the accept button and type 3 the send button. Other types show neither, and both
    // were hidden above so nothing remains from the previous message.
    if (messageData.type == 1)
        acceptButtonObj->SetActive(true);
    else if (messageData.type == 3)
        sendButtonObj->SetActive(true);
}

void MessageScrollItem::RefreshList() {
    auto* list = dynamic_cast<MessageScroll*>(parentScroll);
    if (list && list->owner) list->owner->InitScroll(false);
}

void MessageScrollItem::OnPressAcceptButton() {
    if (_busy) return;
    _busy = true;
    engine::Handle<MessageScrollItem> self(this);
    // Copied now, since messageData may belong to another message when the answer comes.
    const int mid = messageData.mid;
    NetRequestUserMessageAccept::Request(mid, [self, mid](const ResPacketUserMessageAccept& res) {
        auto* row = self.Get();
        if (NetRequestUserMessageAccept::Refused(res)) {
            // A refused message stays in the list and can be tried again; after a success the row
            // stays locked while it shrinks.
            if (row) row->_busy = false;
            return;
        }
        PlayerDataManager::Instance().RemoveUserMessage(mid);
        // The event depends on the type of the message in the answer, not on the row, which may be
        // gone. An answer without a message sends no event.
        if (auto* events = AppEventManager::Installed(); events && res.data.userMessage) {
            if (res.data.userMessage->type == 1)
                events->SendAppEventFriendsAccept();
            else if (res.data.userMessage->type == 2)
                events->SendAppEventDailyBingoBallAccept();
        }
        // If the row now shows another mid it stays; the message itself has already been removed
        // from the player data.
        if (row && row->messageData.mid == mid) row->RemoveRow();
    });
}

void MessageScrollItem::OnPressDeleteButton() {
    if (_busy) return;
    _busy = true;
    engine::Handle<MessageScrollItem> self(this);
    const int mid = messageData.mid;
    NetRequestUserMessageDelete::Request(mid, [self, mid](const ResPacketUserMessageDelete& res) {
        auto* row = self.Get();
        if (NetRequestUserMessageDelete::Refused(res)) {
            if (row) row->_busy = false;
            return;
        }
        // Removed before the row's animation starts, so the rebuild at its end no longer finds the
        // message.
        PlayerDataManager::Instance().RemoveUserMessage(mid);
        if (row && row->messageData.mid == mid) row->RemoveRow();
    });
}

// Without a list or owner there is no animation and no rebuild. Otherwise the rebuild waits for
// the end of the shrinking and keeps the scroll position.
void MessageScrollItem::RemoveRow() {
    auto* list = dynamic_cast<MessageScroll*>(parentScroll);
    if (!list || !list->owner) return;
    engine::Handle<MessageScrollItem> self(this);
    _away = AnimateRowAway(GetGameObject(), *list->owner, [self] {
        if (auto* row = self.Get()) row->RefreshList();
    });
}
