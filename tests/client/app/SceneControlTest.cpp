/*
 * Drives scene switches through SceneControlManager and checks what the scenes, the curtain and
 * the popups do along the way. SceneSwitch starts the real first scene and title, while ProbeScene
 * logs the moments it hears to the fixture's list. The tests step the engine by hand, so a switch
 * that has been asked for goes on only as frames run; GoTo and Settle bring it to its end. Take
 * empties the log, so the next check sees only newer moments.
 */
#include <string>
#include <vector>

#include "client/app/BackButton.h"
#include "client/app/FirstLoadGame.h"
#include "client/app/GameScenes.h"
#include "client/app/PopupNetworkDisconnected.h"
#include "client/app/SceneControlManager.h"
#include "client/net/NetworkManager.h"
#include "engine/ui/Image.h"
#include "platform/sdl/NullAudio.h"
#include "tests/client/ui/UiTestKit.h"
#include "tests/kit/LogCapture.h"

namespace {

using Log = std::vector<std::string>;

// A scene root that writes the moments it hears as "Scene.Moment".
class ProbeScene final : public SceneClass {
public:
    // The type is set here, before Awake, because Write takes the scene's name from it.
    ProbeScene(Log& log, SceneType type) : _log(log) { sceneType = type; }

    void OnSceneHide() override { Write("Hide"); }
    // The comma puts the log entry ahead of the base call, so the order in the log is the order in
    // which the moments arrive.
    void OnSceneShow() override { Write("Show"), SceneClass::OnSceneShow(); }
    void OnSceneLoadComplete() override { Write("LoadComplete"); }
    void SetCurrencyLayer() override { ++currencyLayers; }

    int currencyLayers = 0;

protected:
    void Awake() override { Write("Awake"), SceneClass::Awake(); }

private:
    void Write(const char* what) { _log.push_back(std::string(SceneName(sceneType)) + "." + what); }
    Log& _log;
};

TEST(Launch, TheNetworksConnectionLostHookOpensTheNotice) {
    NetSettings settings;
    settings.strURLLists = {"http://127.0.0.1:9", "http://127.0.0.1:9"};
    NetworkManager network(settings, {"device", "1.0"}, [] { return "10002"; });
    NetworkManager::SetInstance(&network);
    {
        // The inner block ends the engine's life while the network is still alive and registered;
        // only then is the instance cleared.
        engine::Engine engine;
        platform::NullAudio silent;
        GameScenes::Register(engine, silent);
        engine.LoadScene(GameScenes::firstScene);
        // 1.2 seconds goes past the one second spent on the first scene, so the title is up when
        // the connection is reported lost.
        engine.StepSeconds(1.2);
        network.ReportConnectionLost("test");
        EXPECT_EQ(PopupManager::Instance().GetCurrentPopupType(), PopupType::PopupNetworkDisconnected);
    }
    NetworkManager::SetInstance(nullptr);
}

// The game's real first scene and title, with probe scenes for the lobby and the match.
class SceneSwitch : public testing::Test {
protected:
    SceneSwitch() {
        engine.SetScreenSize({720, 1280});
        GameScenes::Register(engine, audio);
        // The probes are registered after the game's own scenes and before the first load. The
        // lambda runs when the scene is built, so it reaches the log through the fixture, which
        // must outlive that moment.
        for (SceneType type : {SceneType::Lobby, SceneType::BingoGame})
            engine.RegisterScene(std::string(SceneName(type)), [this, type](engine::Scene& scene) {
                scene.CreateObject("Root").AddComponent<ProbeScene>(log, type);
            });
        engine.LoadScene(GameScenes::firstScene);
        engine.StepSeconds(1.2);
    }

    SceneControlManager& Scenes() { return SceneControlManager::Instance(); }
    PopupManager& Popups() { return PopupManager::Instance(); }
    bool CurtainShown() { return Scenes().sceneLoading.Get()->IsShown(); }
    // Runs frames until no switch is under way.
    void Settle() {
        // The cap of 500 frames makes a switch that never ends show up as a failed check in the
        // test and not as a hang.
        for (int i = 0; i < 500 && Scenes().IsSwitching(); ++i) engine.StepFrames(1);
    }
    void GoTo(SceneType type) {
        Scenes().LoadSceneAsync(type, LoadingType::Fade_Default, 1);
        Settle();
    }
    Log Take() { return std::exchange(log, {}); }

    platform::NullAudio audio;
    engine::Engine engine;
    Log log;
};

// On an engine of its own: the services are one per run.
TEST(Launch, TheTitleFollowsTheFirstSceneAfterOneSecondWithoutACurtain) {
    engine::Engine fresh;
    platform::NullAudio silent;
    GameScenes::Register(fresh, silent);
    fresh.LoadScene(GameScenes::firstScene);
    bool curtain = false;
    std::string shownAt1s;
    for (int frame = 0; frame < 60; ++frame) {
        fresh.StepFrames(1);
        // The flag only ever turns on, so a curtain shown in a single frame is still caught after
        // the loop.
        curtain = curtain || SceneControlManager::Instance().sceneLoading.Get()->IsShown();
        // Frame 45 is the 46th step, when the first scene must still be active; by the 60th step
        // the title must have replaced it.
        if (frame == 45) shownAt1s = fresh.ActiveScene().Name();
    }
    EXPECT_EQ(shownAt1s, "FirstLoadScene");
    EXPECT_EQ(fresh.ActiveScene().Name(), "Title");
    EXPECT_EQ(SceneControlManager::Instance().currentSceneType, SceneType::Title);
    EXPECT_FALSE(curtain);
    // The services survived the switch, under their one object.
    EXPECT_EQ(fresh.FindAllWithTag(FirstLoadGame::tag).size(), 1u);
    EXPECT_NE(PopupList::Instance().GetPopup(PopupType::PopupNetworkDisconnected), nullptr);
}

TEST_F(SceneSwitch, TheSceneLeftAndTheSceneEnteredHearTheirMomentsInOrder) {
    GoTo(SceneType::BingoGame);
    // Drops the moments of entering the match, so the log starts with the switch under test.
    Take();
    bool closedAction = false;
    Popups().Open(PopupType::PopupTest, [&] { closedAction = true; });

    Scenes().LoadSceneAsync(SceneType::Lobby, LoadingType::Fade_Default, 1);
    // No frame has run yet: the scene being left hears Hide, and both scene types change, within
    // the call itself.
    EXPECT_EQ(Take(), (Log{"BingoGame.Hide"}));
    EXPECT_EQ(Scenes().oldSceneType, SceneType::BingoGame);
    EXPECT_EQ(Scenes().currentSceneType, SceneType::Lobby);
    engine.StepSeconds(SceneLoading::fadeSeconds + 0.06);
    EXPECT_TRUE(CurtainShown());
    EXPECT_EQ(Popups().OpenCount(), 0);  // closed behind the closed curtain
    EXPECT_FALSE(closedAction);
    // The time since the request is now fadeSeconds + 0.96, which is too early for the load. The
    // next step brings it to fadeSeconds + 1.16, so the lobby has to come up between the two.
    engine.StepSeconds(0.9);
    EXPECT_TRUE(Take().empty());  // still waiting out the second
    engine.StepSeconds(0.2);
    EXPECT_EQ(engine.ActiveScene().Name(), "Lobby");
    EXPECT_EQ(Take(), (Log{"Lobby.Awake", "Lobby.Show"}));
    EXPECT_TRUE(CurtainShown());  // shown while the curtain opens
    Settle();
    EXPECT_EQ(Take(), (Log{"Lobby.LoadComplete"}));
    EXPECT_FALSE(CurtainShown());
}

TEST_F(SceneSwitch, ASwitchAskedForDuringASwitchIsDropped) {
    testkit::LogCapture capture;
    Scenes().LoadSceneAsync(SceneType::Lobby, LoadingType::Fade_Default, 1);
    // Three frames put the next two requests well inside the running switch. One repeats its
    // target and one names another scene, and both count as dropped.
    engine.StepFrames(3);
    Scenes().LoadSceneAsync(SceneType::Lobby, LoadingType::Fade_Default, 1);
    Scenes().LoadSceneAsync(SceneType::BingoGame, LoadingType::Fade_Default, 1);
    Settle();
    EXPECT_EQ(engine.ActiveScene().Name(), "Lobby");
    // The title is the game's own scene and does not write to this log, so no Hide comes before
    // the lobby's moments.
    EXPECT_EQ(Take(), (Log{"Lobby.Awake", "Lobby.Show", "Lobby.LoadComplete"}));
    EXPECT_EQ(capture.Count("a switch is under way"), 2);
    // Three more seconds show that the dropped requests were not kept for later.
    engine.StepSeconds(3);
    EXPECT_EQ(engine.ActiveScene().Name(), "Lobby");
}

TEST_F(SceneSwitch, ASceneTheGameDoesNotHaveIsRefusedWithoutACurtain) {
    testkit::LogCapture capture;
    GoTo(SceneType::Lobby);
    Take();
    // The refusal has to come before anything changes: the lobby hears no Hide, stays the current
    // scene type, and no switch starts.
    Scenes().LoadSceneAsync(SceneType::Game, LoadingType::Fade_Default, 1);
    EXPECT_FALSE(Scenes().IsSwitching());
    EXPECT_NE(capture.Text().find("scene Game: the game has no such scene"), std::string::npos);
    engine.StepSeconds(2);
    EXPECT_FALSE(CurtainShown());
    EXPECT_EQ(Scenes().currentSceneType, SceneType::Lobby);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SceneSwitch, ClosingTheConnectionLostNoticeReturnsToTheTitle) {
    GoTo(SceneType::Lobby);
    Take();
    // A loading cover and another popup go up first, so the notice has to come out on top of the
    // one and clear away the other.
    UIManager::Instance().ShowLoading();
    Popups().Open(PopupType::PopupTest);
    Popup* notice = PopupNetworkDisconnected::Show();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Popups().GetCurrentPopupType(), PopupType::PopupNetworkDisconnected);
    engine.StepSeconds(0.5);
    EXPECT_FALSE(UIManager::Instance().IsLoadingShown());
    // Its OK button, by touch.
    engine::GameObject* ok = notice->GetGameObject().Find("Panel/BtnClose");
    ASSERT_NE(ok, nullptr);
    engine::Vec2 at = ok->GetTransform().WorldPosition();
    engine.PushPointer({engine::PointerPhase::Down, 0, at});
    engine.PushPointer({engine::PointerPhase::Up, 0, at});
    engine.StepFrames(1);
    EXPECT_TRUE(Scenes().IsSwitching());
    Settle();
    EXPECT_EQ(engine.ActiveScene().Name(), "Title");
    EXPECT_EQ(Popups().OpenCount(), 0);
    // One Hide and nothing more: the lobby was left once and was not entered again.
    EXPECT_EQ(Take(), (Log{"Lobby.Hide"}));
}

TEST_F(SceneSwitch, TwoConnectionLostNoticesGiveOneReturnToTheTitle) {
    GoTo(SceneType::Lobby);
    PopupNetworkDisconnected::Show();
    PopupNetworkDisconnected::Show();
    // Closing the top notice starts the switch to the title while the other notice is still open.
    PopupManager::Instance().GetCurrentPopup()->OnPopupClose();
    engine.StepFrames(2);
    // The back key on the second notice asks for the title again: dropped, the switch runs once.
    engine.PushKey({engine::KeyCode::Back, true});
    engine.StepFrames(1);
    Settle();
    EXPECT_EQ(engine.ActiveScene().Name(), "Title");
    EXPECT_EQ(Popups().OpenCount(), 0);
}

TEST_F(SceneSwitch, TheScenesCounterLayerIsPutBackWhenPopupsOpenAndClose) {
    GoTo(SceneType::Lobby);
    auto* lobby = engine.ActiveScene().Root(0).GetComponent<ProbeScene>();
    // Entering the lobby may already have counted, so the check is against this number: one more
    // for opening and one more for closing.
    int before = lobby->currencyLayers;
    Popups().Open(PopupType::PopupTest);
    Popups().Close();
    EXPECT_EQ(lobby->currencyLayers, before + 2);
}

TEST_F(SceneSwitch, ASecondServiceObjectFromReturningToTheFirstSceneRemovesItself) {
    Scenes().LoadSceneAsync(SceneType::FirstLoadScene, LoadingType::None, 0);
    Settle();
    // Two frames are far less than the first scene's one second, so it is still the active scene
    // when its name is checked.
    engine.StepFrames(2);
    EXPECT_EQ(engine.ActiveScene().Name(), "FirstLoadScene");
    EXPECT_EQ(engine.FindAllWithTag(FirstLoadGame::tag).size(), 1u);
    EXPECT_EQ(engine.PersistentScene().RootCount(), 4u);  // services, popups, loading, curtain: no copies
}

TEST_F(SceneSwitch, TheBackButtonLeavesTheMatchForTheLobby) {
    GoTo(SceneType::BingoGame);
    // The probe scene has no interface of its own, so the test builds a canvas and a button, with
    // a size that gives the touch something to hit.
    auto& canvas = uitest::AddCanvas(engine.ActiveScene(), "UICanvas");
    auto& back = canvas.AddChild("BtnBack");
    back.GetTransform().SetSizeDelta({120, 120});
    back.AddComponent<engine::Image>();
    back.AddComponent<engine::Button>();
    back.AddComponent<BackButton>();
    engine.StepFrames(2);
    engine::Vec2 at = back.GetTransform().WorldPosition();
    engine.PushPointer({engine::PointerPhase::Down, 0, at});
    engine.PushPointer({engine::PointerPhase::Up, 0, at});
    engine.StepFrames(1);
    Settle();
    EXPECT_EQ(engine.ActiveScene().Name(), "Lobby");
    EXPECT_EQ(Scenes().oldSceneType, SceneType::BingoGame);
}

}  // namespace
