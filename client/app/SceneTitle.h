#pragma once
#include <functional>
#include <string>

#include "client/app/SceneClass.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/base/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/SocialSdk.h"
#include "protocol/AccountRecords.h"
#include "protocol/LobbyRecords.h"
#include "protocol/SpecRecords.h"

// The title scene's root: brings the cached design tables up to date with the server, showing
// how far it got, and once a sign-in button is pressed (and the tables are in) signs in as a
// guest or with a named account, fetches the lobby state and the message box, and switches to
// the lobby. Every failure on the way opens the connection-lost notice, whose close starts the
// title afresh; the lobby is entered only after the message box came back with code 0.
class SceneTitle final : public SceneClass {
public:
    SceneTitle() { sceneType = SceneType::Title; }

    int remainDownloadDataCount = -1;  // -1 until the version answer is handled
    bool loginComplete = false;
    engine::Handle<engine::GameObject> socialButton;
    engine::Handle<engine::GameObject> guestButton;
    engine::Handle<engine::Text> socialButtonText;
    engine::Handle<engine::Text> progressText;
    engine::Handle<engine::Image> progressBar;
    engine::Handle<engine::GameObject> progressPanel;  // shown while there is something to say

    static constexpr const char* socialLabel = "Sign in with a Name";
    static constexpr const char* signedInLabel = "Play";

    void LoginByGuest();
    void LoginBySocial();

protected:
    void Start() override;

private:
    engine::Routine GoLobbyScene();
    engine::Routine StartLogin(std::function<void()> action);
    void GuestLoginStart();
    void SocialLoginStart();
    void RefreshSocialButton();

    void NetRequestGetSpecDataVersionCallback(const ResPacketGetSpecDataVersion& res);
    // Sends the download of one table by its name; false for a name this game has no table of.
    bool RequestTable(const std::string& name);
    void TableArrived();
    void AuthCallback(const platform::SocialLoginResult& result);
    void NameCallback(const platform::SocialProfileResult& result);
    void NetRequestUserLoginCallback_Guest(const ResPacketUserLogin& res) { SignedIn(res, false); }
    void NetRequestUserLoginCallback_Facebook(const ResPacketUserLogin& res) { SignedIn(res, true); }
    void SignedIn(const ResPacketUserLogin& res, bool social);
    void NetRequestGetGameInfoCallback(const ResPacketGetGameInfo& res);
    void NetworkProcessMessage(const ResPacketUserMessage& res);
    void SignInStopped();

    void ShowProgress(const std::string& text, float done);

    int _downloadTotal = 0;
    bool _signingIn = false;  // a second press while one sign-in runs is ignored
};
