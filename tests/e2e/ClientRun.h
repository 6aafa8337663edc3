#pragma once
// The game's client in-process on the virtual clock, from its first scene on, against a server
// on loopback: the run's managers on a data folder that outlives one client, so a second client
// on the same folder starts with the first one's caches, as a restarted game would.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "client/app/GameScenes.h"
#include "client/app/PopupSignInName.h"
#include "client/app/SceneControlManager.h"
#include "client/app/SceneTitle.h"
#include "client/data/LocalStorage.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"
#include "client/net/NetworkManager.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UIManager.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "platform/LocalSocialSdk.h"
#include "platform/sdl/NullAudio.h"

namespace e2e {

// How often `path` stands in a server's log: the times that command was answered.
inline int Count(const std::string& log, const std::string& path) {
    int n = 0;
    for (std::size_t at = log.find(path); at != std::string::npos; at = log.find(path, at + 1)) ++n;
    return n;
}

class ClientRun {
public:
    ClientRun(const std::filesystem::path& dataDir, const std::string& serverUrl,
              const std::string& deviceId = "e2e-device") {
        storage = LocalStorage::Open(dataDir).Release();
        spec = std::make_unique<SpecDataManager>(*storage);
        SpecDataManager::SetInstance(spec.get());
        player = std::make_unique<PlayerDataManager>(*storage, *spec);
        PlayerDataManager::SetInstance(player.get());
        NetSettings settings;
        settings.strURLLists = {serverUrl, serverUrl};
        net = std::make_unique<NetworkManager>(settings, DeviceFacts{deviceId, "1.0"},
                                               [this] { return player->userData.uid; });
        NetworkManager::SetInstance(net.get());
        GameDataManager::SetInstance(&match);
        social = std::make_unique<platform::LocalSocialSdk>(dataDir / "prefs", deviceId, [](auto answer) {
            PopupSignInName::Ask(std::move(answer));
        });
        platform::SocialSdk::SetInstance(social.get());
        engine = std::make_unique<engine::Engine>();
        engine->SetScreenSize({720, 1280});
        GameScenes::Register(*engine, audio);
        engine->LoadScene(GameScenes::firstScene);
    }
    ~ClientRun() {
        engine.reset();
        platform::SocialSdk::SetInstance(nullptr);
        NetworkManager::SetInstance(nullptr);
        GameDataManager::SetInstance(nullptr);
        PlayerDataManager::SetInstance(nullptr);
        SpecDataManager::SetInstance(nullptr);
    }

    // One frame with the answers that arrived taken first, as the run's loop does; while
    // requests are in flight it gives the server a moment of real time.
    void Frame() {
        if (net->InFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        net->Poll();
        engine->StepFrames(1);
    }
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    SceneTitle* Title() {
        auto* object = engine->Find("SceneTitle");
        return object ? object->GetComponent<SceneTitle>() : nullptr;
    }
    SceneType Scene() { return SceneControlManager::Instance().currentSceneType; }
    // None until the run's services exist.
    PopupType TopPopup() {
        auto* popups = PopupManager::Registered();
        return popups ? popups->GetCurrentPopupType() : PopupType::PopupNone;
    }
    bool InLobby() { return Scene() == SceneType::Lobby && !SceneControlManager::Instance().IsSwitching(); }

    // A finger down and up on the middle of `path`, taken in the next frame.
    bool Tap(const std::string& path) { return Tap(engine->Find(path)); }
    // The same on `path` inside the top popup.
    bool TapInPopup(const std::string& path) {
        auto* popup = PopupManager::Instance().GetCurrentPopup();
        return popup && Tap(popup->GetGameObject().Find(path));
    }
    bool Tap(engine::GameObject* object) {
        if (!object || !object->ActiveInHierarchy()) return false;
        const engine::Rect r = object->GetTransform().WorldRect();
        const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        engine->PushPointer({engine::PointerPhase::Down, 1, at});
        engine->PushPointer({engine::PointerPhase::Up, 1, at});
        Frame();
        return true;
    }
    void Type(const std::string& text) {
        engine->PushKey({engine::KeyCode::Other, true, text});
        Frame();
    }

    // Taps the guest button once the title is up and runs to the lobby.
    bool SignInAsGuest() {
        if (!FramesUntil([this] { return Title() != nullptr && !SceneControlManager::Instance().IsSwitching(); }))
            return false;
        if (!Tap("UICanvas/GuestButton")) return false;
        return FramesUntil([this] { return InLobby(); });
    }
    // Taps the social button, gives `name` in the name dialog and runs to the lobby.
    bool SignInWithName(const std::string& name) {
        if (!FramesUntil([this] { return Title() != nullptr && !SceneControlManager::Instance().IsSwitching(); }))
            return false;
        if (!Tap("UICanvas/SocialButton")) return false;
        if (!FramesUntil([this] { return TopPopup() == PopupType::PopupSignInName; })) return false;
        Frames(20);  // the dialog's open animation
        Type(name);
        if (!TapInPopup("Panel/BtnOk")) return false;
        return FramesUntil([this] { return InLobby(); });
    }

    platform::NullAudio audio;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<SpecDataManager> spec;
    std::unique_ptr<PlayerDataManager> player;
    std::unique_ptr<NetworkManager> net;
    std::unique_ptr<platform::LocalSocialSdk> social;
    GameDataManager match;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace e2e
