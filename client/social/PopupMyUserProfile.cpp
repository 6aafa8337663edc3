/*
 * Shows one profile at a time, either the player's own from the player data or another player's
 * from a record handed in. Opening always starts with the own profile; a friend row then calls
 * SetData with its entry and the fetched record, so that call must come after the popup is shown.
 * For a recommended player the plus button sends a friend request, and its answer updates the
 * player data even if the popup has closed by then.
 */
#include "client/social/PopupMyUserProfile.h"

#include <string>

#include "client/analytics/AppEventManager.h"
#include "client/data/PlayerDataManager.h"
#include "client/net/NetRequestsAccount.h"
#include "client/ui/UIManager.h"
#include "client/ui/UISpriteManager.h"

namespace {

// Joins characters 0 to 3, 5 to 6 and 8 to 9 of the formatted time with dots, giving year, month
// and day without the time. This relies on the formatter's fixed layout; a text shorter than eight
// characters would make substr throw. A missing time gives "-".
std::string Day(const protocol::DateTime& when) {
    if (!when) return "-";
    const std::string text = protocol::FormatDateTime(*when);
    return text.substr(0, 4) + "." + text.substr(5, 2) + "." + text.substr(8, 2);
}

}  // namespace

// Opened, it shows the player's own profile until a friend row gives it another player's;
// shown again after a popup above it closed, it keeps what it showed.
void PopupMyUserProfile::OnPopupShow() {
    Popup::OnPopupShow();
    // Filling in the own profile again here would replace another player's profile each time a
    // popup above this one closes.
    if (_shown) return;
    _shown = true;
    if (profileToggle) profileToggle->SetIsOnWithoutNotify(true);
    ChangeTapToProfile(true);
    SetData(ProfileType::MyProfile, std::nullopt, std::nullopt);
}

void PopupMyUserProfile::OnPopupClose() {
    // Cleared so that the next opening starts with the player's own profile again.
    _shown = false;
    Popup::OnPopupClose();
}

void PopupMyUserProfile::SetData(ProfileType type, std::optional<FriendData> data,
                                 std::optional<PacketUserDataInfo> record) {
    currentProfileType = type;
    friendData = std::move(data);
    packetUserDataInfo = std::move(record);
    _adding = false;
    auto* sprites = UISpriteManager::Registered();
    // Another player's profile needs a record. If it is missing, neither branch runs and the
    // widgets keep what they showed.
    if (type == ProfileType::UserProfile && packetUserDataInfo) {
        const auto& user = *packetUserDataInfo;
        if (sprites) imageBg->sprite = sprites->userProfileBgSprite;
        imageProfile->Refresh(user.fb_uid);
        if (sprites) imageRank->sprite = sprites->GetRankSprite(user.tier);
        // Only an entry from the recommended list can be added; without an entry the button is
        // hidden as well.
        plusButtonObj->SetActive(friendData && friendData->buttonType == FriendButtonType::Add);
        // The name from the tapped row wins over the one in the record, so the profile is headed
        // by the same name the list showed.
        ShowRecord(user, friendData ? friendData->nickName : user.nickname);
        if (sliderExp) {
            sliderExp->SetMyExpSlider(false);
            sliderExp->SetDataForUser(user.total_exp, user.level);
        }
    } else if (type == ProfileType::MyProfile) {
        const auto& me = PlayerDataManager::Instance().userData;
        if (sprites) imageBg->sprite = sprites->myProfileBgSprite;
        imageProfile->Refresh(me.fb_uid);
        plusButtonObj->SetActive(false);
        // The own tier comes from the player data's GetTier, unlike another player's, which is
        // read straight from the record.
        if (sprites) imageRank->sprite = sprites->GetRankSprite(PlayerDataManager::Instance().GetTier());
        ShowRecord(me, me.nickname);
        if (sliderExp) {
            sliderExp->SetMyExpSlider(true);
            sliderExp->SetData(me.TotalExp());
        }
    }
}

void PopupMyUserProfile::ShowRecord(const PacketUserDataInfo& record, const std::string& nickname) {
    textNickname->text = nickname;
    textLevel->text = "LV. " + std::to_string(record.level);
    textFirstLogin->text = Day(record.reg_datetime);
    textBingoCount->text = std::to_string(record.count_bingo);
    textGameCount->text = std::to_string(record.count_game);
    textPlayCardCount->text = std::to_string(record.count_card);
    textSuccessMissionCount->text = std::to_string(record.count_mission);
}

void PopupMyUserProfile::OnClickPlus() {
    // Without an entry there is no uid to send, and a second tap while a request is on its way is
    // ignored.
    if (!friendData || _adding) return;
    _adding = true;
    if (auto* ui = UIManager::Registered()) ui->ShowLoading();
    engine::Handle<PopupMyUserProfile> self(this);
    // Copied because SetData may put another player into the popup before the answer arrives.
    const std::string uid = friendData->uid;
    NetRequestUserAddFriend::Request(uid, [self, uid](const ResPacketUserAddFriend& res) {
        if (auto* ui = UIManager::Registered()) ui->HideLoading();
        auto* popup = self.Get();
        // Cleared before the refusal check, so a refused request can be sent again.
        if (popup) popup->_adding = false;
        if (NetRequestUserAddFriend::Refused(res)) return;
        // Independent of the popup, so the friends list is right when it is next rebuilt, even if
        // this profile was closed.
        PlayerDataManager::Instance().MoveRecommendedToRequested(uid);
        if (auto* events = AppEventManager::Installed()) events->SendAppEventFriendsCall();
        // The button belongs to whoever is shown now; it is hidden only if that is still the
        // player the request was for.
        if (popup && popup->friendData && popup->friendData->uid == uid) {
            popup->friendData->buttonType = FriendButtonType::Request;
            popup->plusButtonObj->SetActive(false);
        }
    });
}

void PopupMyUserProfile::ChangeTapToProfile(bool isOn) {
    // The tab being switched off also reports here; only the one switched on may change the
    // panels.
    if (!isOn) return;
    if (myProfilePanel) myProfilePanel->SetActive(true);
    if (friendsListPanel) friendsListPanel->SetActive(false);
}
