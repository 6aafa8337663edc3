/*
 * Declares the profile popup, which keeps the kind of profile on show together with the row entry
 * and record it was filled from. Both are empty for the player's own profile, whose values come
 * from the player data instead.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "client/lobby/SliderExp.h"
#include "client/social/FriendScroll.h"
#include "client/social/ImageProfile.h"
#include "client/ui/Popup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "protocol/PacketUserDataInfo.h"

enum class ProfileType : std::int32_t { MyProfile = 0, UserProfile = 1 };

// The player's own statistics, or another player's (opened from a friend row) with a button
// that sends a recommended player a friend request.
class PopupMyUserProfile final : public Popup {
public:
    engine::GameObject* myProfilePanel = nullptr;
    engine::GameObject* friendsListPanel = nullptr;
    engine::Toggle* profileToggle = nullptr;
    engine::Text* textNickname = nullptr;
    engine::Text* textLevel = nullptr;
    engine::Text* textFirstLogin = nullptr;
    engine::Text* textBingoCount = nullptr;
    engine::Text* textGameCount = nullptr;
    engine::Text* textPlayCardCount = nullptr;
    engine::Text* textSuccessMissionCount = nullptr;
    // May be null, in which case the experience bar is left out.
    SliderExp* sliderExp = nullptr;
    engine::Image* imageRank = nullptr;
    engine::Image* imageBg = nullptr;
    engine::GameObject* plusButtonObj = nullptr;
    ImageProfile* imageProfile = nullptr;
    ProfileType currentProfileType = ProfileType::MyProfile;
    // A copy of the row's entry. The plus button takes its uid from here and does nothing while it
    // is empty.
    std::optional<FriendData> friendData;
    // Must hold a record for another player's profile to be drawn.
    std::optional<PacketUserDataInfo> packetUserDataInfo;

    void OnPopupShow() override;
    void OnPopupClose() override;
    void SetData(ProfileType type, std::optional<FriendData> data, std::optional<PacketUserDataInfo> record);
    void OnClickPlus();
    void ChangeTapToProfile(bool isOn);
    void ChangeTapToFriendsList(bool) {}

private:
    void ShowRecord(const PacketUserDataInfo& record, const std::string& nickname);
    // True while a friend request is on its way, to stop a second one.
    bool _adding = false;
    // Tells a fresh opening from being shown again after a popup above closed.
    bool _shown = false;
};
