/*
 * Declares the data, list and row that show players in the friends popup. A tab state picks which
 * player lists are turned into entries, and the entry's button type picks the one button its row
 * shows. The list reaches its popup through a plain pointer, which rows use to have the list
 * rebuilt after a change.
 */
#pragma once
#include <cstdint>
#include <string>

#include "client/social/ImageProfile.h"
#include "client/ui/DynamicScroll.h"
#include "engine/Tween.h"
#include "engine/ui/Text.h"

// Declared only, because PopupFriends.h includes this header and including it back would make a
// cycle.
class PopupFriends;

enum class FriendToggleState : std::int32_t { Friend = 0, Recommended = 1 };
enum class FriendButtonType : std::int32_t { Ask = 0, Asked = 1, Add = 2, Request = 3 };

struct FriendData {
    std::string uid = "9999";
    std::string fb_uid = "9999";
    std::string nickName = "Test";
    std::string clubName = "TestClub";
    FriendButtonType buttonType = FriendButtonType::Add;
};

class FriendScroll final : public DynamicScroll<FriendData> {
public:
    engine::Template itemTemplate;
    // Not owned. While it is null, rows neither animate away nor refresh the list.
    PopupFriends* owner = nullptr;  // the popup that holds this list

    void InitScroll(FriendToggleState toggleState, bool isResetView);
};

// One friend row: name, picture and the one button of its state. A row whose request is on
// the way takes no other tap.
class FriendScrollItem final : public DynamicScrollItem<FriendData> {
public:
    // The row's own copy, so it stays valid when the list replaces its entries.
    FriendData friendData;
    engine::Text* textNickName = nullptr;
    engine::Text* textClubName = nullptr;
    engine::GameObject* askButtonObj = nullptr;
    engine::GameObject* askedButtonObj = nullptr;
    engine::GameObject* addButtonObj = nullptr;
    engine::GameObject* requestButtonObj = nullptr;
    ImageProfile* profileImage = nullptr;

    void SetData(const FriendData& newData, int newIndex, DynamicScroll<FriendData>* scroll) override;
    void Refresh() override;
    void RefreshList();

    void OnPressFriend();
    void OnClickAsk();
    void OnClickAsked() {}
    void OnClickAdd();
    void OnClickRequest() {}
    bool Busy() const { return _busy; }

private:
    void RemoveRow();

    bool _busy = false;
    // Kept so that SetData can stop it when the row is reused before it has finished shrinking.
    engine::Tween _away;
};
