/*
 * Runs the title from its first frame to the switch to the lobby. One routine, GoLobbyScene, asks
 * the server which tables are out of date and then polls loginComplete, while the button handlers
 * start a second routine, StartLogin, that holds the sign-in back until remainDownloadDataCount is
 * 0. From there the work is a chain of answers: login, game info, messages, and the last of them
 * sets loginComplete. The handlers passed to requests and to the social layer hold a handle to the
 * title rather than a bare pointer, because an answer can come after the scene is gone.
 */
#include "client/app/SceneTitle.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "client/analytics/AppEventManager.h"
#include "client/app/SceneControlManager.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsLobby.h"
#include "client/net/NetRequestsSpec.h"
#include "client/ui/SoundManager.h"
#include "client/ui/UIManager.h"
#include "engine/ui/Button.h"
#include "protocol/WireNumbers.h"

namespace {

// An answer handler that is dropped when the title is gone (the notice's close reloads it).
template <class Res>
std::function<void(const Res&)> Bound(SceneTitle& title, void (SceneTitle::*handler)(const Res&)) {
    // The handle is looked up when the answer comes, not when the request is sent, so a title
    // destroyed in between turns the call into nothing.
    engine::Handle<SceneTitle> self(title);
    return [self, handler](const Res& res) {
        if (auto* live = self.Get()) (live->*handler)(res);
    };
}

// One table's download: its rows handed to the table's setter, then `arrived`.
template <class Req, class Res, class Rows>
void Fetch(engine::Handle<SceneTitle> self, Rows Res::*rows, void (SpecDataManager::*set)(const Rows&),
           std::function<void()> arrived) {
    // The rows are stored before arrived runs, so the countdown never reaches 0 while a table is
    // still missing from the manager. The title itself is not used here, only checked for being
    // alive.
    Req::Request([self, rows, set, arrived](const Res& res) {
        if (!self.Get()) return;
        (SpecDataManager::Instance().*set)(res.*rows);
        arrived();
    });
}

// A run without a server connection (tools, look tests) shows the title and stays there.
bool Connected() {
    // Instance() throwing std::logic_error is read as having no connection; other exceptions pass
    // through to the caller.
    try {
        NetworkManager::Instance();
        return true;
    } catch (const std::logic_error&) {
        return false;
    }
}

}  // namespace

void SceneTitle::Start() {
    if (auto* sound = SoundManager::Registered()) {
        sound->StopBgm();
        sound->PlayBgm(Bgm_Name::bt_lobby_bgm);
        sound->PlaySFX(Sfx_Name::bt_ingame_bingo_1);
    }
    RefreshSocialButton();
    if (auto* button = socialButton.Get())
        if (auto* click = button->GetComponent<engine::Button>())
            click->onClick.Subscribe(this, "login",
                                     [this](engine::Object&, const engine::ButtonClick&) { LoginBySocial(); });
    if (auto* button = guestButton.Get())
        if (auto* click = button->GetComponent<engine::Button>())
            click->onClick.Subscribe(this, "login",
                                     [this](engine::Object&, const engine::ButtonClick&) { LoginByGuest(); });
    // Started last, after the buttons are wired; it then runs beside whatever sign-in a press
    // begins.
    StartRoutine(GoLobbyScene());
}

// Without a social layer the player counts as signed out: the button shows socialLabel and the
// guest button stays visible. Once signed in, the label becomes signedInLabel and the guest button
// is hidden.
void SceneTitle::RefreshSocialButton() {
    auto* sdk = platform::SocialSdk::Instance();
    const bool signedIn = sdk && sdk->IsLoggedIn();
    if (auto* label = socialButtonText.Get()) label->text = signedIn ? signedInLabel : socialLabel;
    if (auto* button = guestButton.Get()) button->SetActive(!signedIn);
}

// Empty text hides the whole panel, bar included, which is how callers end a progress display.
// Each widget is optional, so a title built without them still runs.
void SceneTitle::ShowProgress(const std::string& text, float done) {
    if (auto* label = progressText.Get()) label->text = text;
    if (auto* bar = progressBar.Get()) bar->SetFillAmount(done);
    if (auto* panel = progressPanel.Get()) panel->SetActive(!text.empty());
}

engine::Routine SceneTitle::GoLobbyScene() {
    co_await engine::NextFrame{};
    if (!Connected()) co_return;
    // A local server reports its address once it listens.
    while (NetworkManager::Instance().URL().empty()) {
        ShowProgress("Starting the game's server\u2026", 0);
        co_await engine::NextFrame{};
    }
    // The stored tables are loaded before the version request goes out, so the callback compares
    // the server's list against a manager that has already read them.
    SpecDataManager::Instance().LoadSpecData();
    ShowProgress("Checking for updates\u2026", 0);
    NetRequestGetSpecDataVersion::Request(Bound(*this, &SceneTitle::NetRequestGetSpecDataVersionCallback));
    while (!loginComplete) co_await engine::NextFrame{};
    if (auto* scenes = SceneControlManager::Registered())
        scenes->LoadSceneAsync(SceneType::Lobby, LoadingType::Fade_Default, 1.0f);
}

void SceneTitle::NetRequestGetSpecDataVersionCallback(const ResPacketGetSpecDataVersion& res) {
    auto needed = SpecDataManager::Instance().GetNeedDownloadDataList(res.data);
    // When every listed table is out of date, one combined request replaces the single ones and
    // counts as one download: 10 needed of 10 gives a total of 1, while 3 of 10 gives a total of
    // 3. The check for an empty list keeps an empty answer from asking for everything.
    if (!needed.empty() && needed.size() == res.data.size()) {
        remainDownloadDataCount = _downloadTotal = 1;
        ShowProgress("Downloading game data\u2026", 0);
        engine::Handle<SceneTitle> self(this);
        NetRequestGetSpecData_All::Request([self](const ResPacketGetSpecData_All& all) {
            auto* title = self.Get();
            if (!title) return;
            SpecDataManager::Instance().SetSpecAll(all);
            title->TableArrived();
        });
        return;
    }
    // Both counters are set before the first request, so each arrival counts down from the full
    // number.
    remainDownloadDataCount = _downloadTotal = static_cast<int>(needed.size());
    // A name RequestTable does not know is counted as arrived on the spot. Otherwise the count
    // would never reach 0 and StartLogin would wait forever.
    for (const auto& name : needed)
        if (!RequestTable(name)) TableArrived();
    // Already 0 when nothing was needed or when no needed name was known; the panel is then hidden
    // at once, since no later arrival would do it.
    if (remainDownloadDataCount == 0)
        ShowProgress("", 1);
    else
        ShowProgress("Downloading game data 0/" + std::to_string(_downloadTotal), 0);
}

// Each name picks a request type, the field of its answer that holds the rows, and the setter that
// takes them. These three must belong to the same table, and a new table needs its own branch here
// or it is skipped as unknown.
bool SceneTitle::RequestTable(const std::string& name) {
    engine::Handle<SceneTitle> self(this);
    auto arrived = [self] {
        if (auto* title = self.Get()) title->TableArrived();
    };
    using S = SpecDataManager;
    if (name == "option")
        Fetch<NetRequestGetSpecData_Option>(self, &ResPacketGetSpecData_Option::spec_option, &S::SetSpecOption,
                                            arrived);
    else if (name == "exp")
        Fetch<NetRequestGetSpecData_Exp>(self, &ResPacketGetSpecData_Exp::spec_exp, &S::SetSpecExp, arrived);
    else if (name == "item")
        Fetch<NetRequestGetSpecData_Item>(self, &ResPacketGetSpecData_Item::spec_item, &S::SetSpecItem, arrived);
    else if (name == "puzzle")
        Fetch<NetRequestGetSpecData_Puzzle>(self, &ResPacketGetSpecData_Puzzle::spec_puzzle, &S::SetSpecPuzzle,
                                            arrived);
    else if (name == "spin")
        Fetch<NetRequestGetSpecData_Spin>(self, &ResPacketGetSpecData_Spin::spec_spin, &S::SetSpecSpin, arrived);
    else if (name == "rank")
        Fetch<NetRequestGetSpecData_Rank>(self, &ResPacketGetSpecData_Rank::spec_rank, &S::SetSpecRank, arrived);
    else if (name == "shop_coin")
        Fetch<NetRequestGetSpecData_ShopCoin>(self, &ResPacketGetSpecData_ShopCoin::spec_shop_coin, &S::SetSpecShopCoin,
                                              arrived);
    else if (name == "shop_item")
        Fetch<NetRequestGetSpecData_ShopItem>(self, &ResPacketGetSpecData_ShopItem::spec_shop_item, &S::SetSpecShopItem,
                                              arrived);
    else if (name == "shop_starter")
        Fetch<NetRequestGetSpecData_StarterPack>(self, &ResPacketGetSpecData_StarterPack::spec_shop_starter,
                                                 &S::SetSpecStarterPack, arrived);
    else if (name == "daily_mission")
        Fetch<NetRequestGetSpecData_Mission>(self, &ResPacketGetSpecData_Mission::spec_daily_mission,
                                             &S::SetSpecMission, arrived);
    else
        return false;
    return true;
}

// Runs once per download, or once for the combined one. With 4 tables, the second arrival leaves
// 2, so the text ends in 2/4 and the bar stands at 0.5. The division is reached only while tables
// remain, so the total is at least 1 there.
void SceneTitle::TableArrived() {
    --remainDownloadDataCount;
    spdlog::debug("spec tables still to come: {}", remainDownloadDataCount);
    const int done = _downloadTotal - remainDownloadDataCount;
    if (remainDownloadDataCount == 0)
        ShowProgress("", 1);
    else
        ShowProgress("Downloading game data " + std::to_string(done) + "/" + std::to_string(_downloadTotal),
                     static_cast<float>(done) / static_cast<float>(_downloadTotal));
}

void SceneTitle::LoginByGuest() {
    // One flag guards both buttons, so a guest press also blocks a social one. Of the code here
    // only SignInStopped clears it; after a successful sign-in it stays set until the scene is
    // replaced.
    if (_signingIn || !Connected()) return;
    _signingIn = true;
    StartRoutine(StartLogin([this] { GuestLoginStart(); }));
    ui::ShowLoading();
}

void SceneTitle::LoginBySocial() {
    if (_signingIn || !Connected()) return;
    _signingIn = true;
    ui::ShowLoading();
    StartRoutine(StartLogin([this] { SocialLoginStart(); }));
}

// The action is taken by value so that it lives in the coroutine's frame across the waits; a
// reference to the caller's temporary would dangle after the first one.
engine::Routine SceneTitle::StartLogin(std::function<void()> action) {
    while (remainDownloadDataCount != 0) co_await engine::NextFrame{};
    auto& spec = SpecDataManager::Instance();
    spec.SaveSpecData();
    spec.AdjustOptionValue();
    ShowProgress("Signing in\u2026", 1);
    action();
}

void SceneTitle::GuestLoginStart() {
    NetRequestUserLogin::Request(protocol::SocialType::Guest, "", "",
                                 Bound(*this, &SceneTitle::NetRequestUserLoginCallback_Guest));
}

// The local social layer has no friends of its own to fetch.
void SceneTitle::SocialLoginStart() {
    auto* sdk = platform::SocialSdk::Instance();
    if (!sdk) {
        spdlog::error("social sign-in: this build has no social layer");
        SignInStopped();
        return;
    }
    engine::Handle<SceneTitle> self(this);
    // A player who is already signed in skips the name dialog and goes straight to the profile
    // query. The loading display stays up on this path until NameCallback takes it down.
    if (sdk->IsLoggedIn()) {
        sdk->QueryProfile([self](const platform::SocialProfileResult& r) {
            if (auto* title = self.Get()) title->NameCallback(r);
        });
        return;
    }
    ui::HideLoading();  // the name dialog is the player's to answer
    sdk->Login([self](const platform::SocialLoginResult& r) {
        if (auto* title = self.Get()) title->AuthCallback(r);
    });
}

// Only a finished sign-in returns early, after asking for the profile. An error, a cancel, or a
// result that leaves the layer signed out all fall through to SignInStopped, so the buttons work
// again.
void SceneTitle::AuthCallback(const platform::SocialLoginResult& result) {
    ui::HideLoading();
    auto* sdk = platform::SocialSdk::Instance();
    if (!result.error.empty()) {
        spdlog::info("social sign-in: {}", result.error);
    } else if (result.cancelled) {
        spdlog::info("User cancelled Login");
    } else if (sdk && sdk->IsLoggedIn()) {
        ui::ShowLoading();
        // The sign-in state has just changed, so the label and the guest button are brought in
        // line with it.
        RefreshSocialButton();
        engine::Handle<SceneTitle> self(this);
        sdk->QueryProfile([self](const platform::SocialProfileResult& r) {
            if (auto* title = self.Get()) title->NameCallback(r);
        });
        return;
    }
    SignInStopped();
}

// Both social paths meet here, with or without the dialog. Only the name comes from the profile
// result; the user id and the proof are read from the social layer itself.
void SceneTitle::NameCallback(const platform::SocialProfileResult& result) {
    ui::HideLoading();
    if (!result.error.empty()) {
        spdlog::info("social profile: {}", result.error);
        SignInStopped();
        return;
    }
    auto* sdk = platform::SocialSdk::Instance();
    NetRequestUserLogin::Request(protocol::SocialType::Social, sdk->UserId(), result.name,
                                 Bound(*this, &SceneTitle::NetRequestUserLoginCallback_Facebook), sdk->Proof());
    ui::ShowLoading();
}

// Lets a button be pressed again. The tables are in by now, so the next attempt passes
// StartLogin's wait without a pause.
void SceneTitle::SignInStopped() {
    _signingIn = false;
    ShowProgress("", 1);
}

// Shared end of the guest and social logins; the social flag only decides whether the extra login
// event is sent. A refused answer leaves before any player data or token is stored.
void SceneTitle::SignedIn(const ResPacketUserLogin& res, bool social) {
    ui::HideLoading();
    if (NetRequestUserLogin::Refused(res)) return;
    auto& player = PlayerDataManager::Instance();
    player.SetDataFriendLists(res.data);
    player.SetDataByPacketUserDataInfo(res.data.user);
    // The token is set before the game info request, so that request is made with the new session
    // in place.
    NetworkManager::Instance().SetToken(res.data.token);
    ui::ShowLoading();
    NetRequestGetGameInfo::Request(Bound(*this, &SceneTitle::NetRequestGetGameInfoCallback));
    if (auto* events = AppEventManager::Installed()) {
        if (social) events->SendAppEventFacebookLogin(FacebookLoginWhere::Title);
        events->SendAppEventDailyPlayerStatus();
    }
}

// Without a lobby state there is no lobby to show: handled as a lost connection.
void SceneTitle::NetRequestGetGameInfoCallback(const ResPacketGetGameInfo& res) {
    if (res.code != 0) {
        NetworkManager::Instance().ReportConnectionLost("the lobby state was refused with code " +
                                                        std::to_string(res.code));
        return;
    }
    PlayerDataManager::Instance().SetGameInfoData(res.data);
    NetRequestUserMessage::Request(Bound(*this, &SceneTitle::NetworkProcessMessage));
}

void SceneTitle::NetworkProcessMessage(const ResPacketUserMessage& res) {
    ui::HideLoading();
    if (NetRequestUserMessage::Refused(res)) return;
    PlayerDataManager::Instance().SetDataUserMessages(res.data.userMessages);
    // Set last, after the messages are stored: GoLobbyScene polls this flag and starts the lobby
    // switch as soon as it sees it.
    loginComplete = true;
}
