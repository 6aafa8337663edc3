#pragma once
#include <cstdint>
#include <string>

#include "client/social/ImageProfile.h"
#include "client/ui/DynamicScroll.h"
#include "engine/Tween.h"
#include "engine/ui/Text.h"

class PopupMessageList;

struct MessageData {
    std::string sender_uid = "9999";
    std::string fb_uid = "9999";
    std::string nickName = "nick name";
    std::string message = "message";
    std::int32_t mid = 1;
    std::int32_t type = 1;
};

class MessageScroll final : public DynamicScroll<MessageData> {
public:
    engine::Template itemTemplate;
    PopupMessageList* owner = nullptr;

    void InitScroll(bool isResetView);
};

// One message: its text and picture, accept for a friend request, send for a ball request,
// and delete. A row whose request is on the way takes no other tap.
class MessageScrollItem final : public DynamicScrollItem<MessageData> {
public:
    MessageData messageData;
    engine::Text* textMessage = nullptr;
    engine::GameObject* sendButtonObj = nullptr;
    engine::GameObject* acceptButtonObj = nullptr;
    engine::GameObject* deleteButtonObj = nullptr;
    ImageProfile* profileImage = nullptr;

    void SetData(const MessageData& newData, int newIndex, DynamicScroll<MessageData>* scroll) override;
    void Refresh() override;
    void RefreshList();

    void OnPressAcceptButton();
    void OnPressSendButton() { OnPressAcceptButton(); }
    void OnPressDeleteButton();
    bool Busy() const { return _busy; }

private:
    void RemoveRow();

    bool _busy = false;
    engine::Tween _away;
};
