#pragma once
#include <array>
#include <functional>

#include "client/ui/NotiBadge.h"
#include "client/ui/Popup.h"
#include "client/ui/SceneSingleton.h"
#include "engine/GameObject.h"
#include "engine/base/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The lobby's controller: its music, notices and badges, the starter-pack offer when the
// player runs low on power-ups, the interstitial after a match, and one handler per lobby
// button. A feature whose popup this build does not have yet opens nothing and says so in the
// log once per run.
class LobbyManager final : public SceneSingleton<LobbyManager> {
public:
    // A match won a puzzle piece; cleared when the collection is opened. Outlives the scene.
    static inline bool puzzleCollectNotice = false;
    static constexpr int starterPackOfferAt = 10;  // power-ups owned at or below which it is offered
    static constexpr int interstitialAboveLevel = 4;

    engine::Handle<engine::GameObject> spinNotice;
    engine::Handle<engine::GameObject> collectNotice;
    engine::Handle<engine::Text> packageNameText;
    engine::Handle<engine::Image> packageBgImage;
    std::array<engine::Handle<engine::GameObject>, 3> packageIcons;
    engine::Handle<NotiBadge> messageNotiBadge;
    engine::Handle<NotiBadge> dailyMissionNotiBadge;
    // Redraws the puzzle carousel; set by the lobby's builder.
    std::function<void()> refreshPuzzles;

    // ---- the buttons
    void OpenPopupGameStart();
    void OpenPopupFriend();
    void OpenPopupSettings();
    void OpenPopupPuzzleCollection();
    void OpenPopupStarterPack();
    void OpenPopupDailyMission();
    void OpenPopupLobbySpin();
    void OpenPopupUserProfile();
    void OpenPopupDailyBingo();
    void OpenPopupMessage();
    void OpenPopupIAPShop(bool isCoinFirst);

    // ---- for other screens
    void SetSpinNotice();
    void SetCollectNotice();
    void RefreshPackageBanner();
    void RefreshMessageNotiBadge();
    void RefreshDailyMissionNotiBadge();
    void RefreshPuzzle();

    // Whether this build has the popup; logs the first miss of each type.
    static bool HasFeature(PopupType type);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Opens the popup of a built feature, or nothing.
    Popup* OpenFeature(PopupType type, std::function<void()> closeEvent = {});
};
