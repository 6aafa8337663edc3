#pragma once
// The game's real scenes on an engine with its virtual clock, at 720 x 1280, with the run's
// services pointed at a server: the match scene is opened directly, its sounds recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/app/GameScenes.h"
#include "client/core/rules/SoundPlayer.h"
#include "client/core/rules/collections/BingoCardsCollection.h"
#include "client/core/scene/CoreSceneObjectsLocator.h"
#include "client/core/scene/views/CardNumberView.h"
#include "client/data/LocalStorage.h"
#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"
#include "client/net/NetworkManager.h"
#include "client/play/GameController.h"
#include "client/play/IGameResultPopup.h"
#include "client/play/ItemGaugeView.h"
#include "client/ui/PopupList.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UIManager.h"
#include "engine/Engine.h"
#include "engine/base/Random.h"
#include "platform/sdl/NullAudio.h"

namespace play_test {

using namespace Tarsel::Code::Infrastructure;

// Every sound the match asked for, with the frame it was asked in.
class TimedSounds final : public Core::Interfaces::ISoundPlayer {
public:
    void PlaySfx(std::string_view name) override { sfx.push_back({std::string(name), engine::Time::FrameCount()}); }
    void PlayVoice(int index) override { voices.push_back({std::to_string(index), engine::Time::FrameCount()}); }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : sfx) n += s.first == name;
        return n;
    }
    int FrameOf(const std::string& name) const {
        for (const auto& s : sfx)
            if (s.first == name) return s.second;
        return -1;
    }
    int VoiceFrame(int index) const {
        for (const auto& v : voices)
            if (v.first == std::to_string(index)) return v.second;
        return -1;
    }
    std::vector<std::pair<std::string, int>> sfx, voices;
};

// Stands in for the result popup: keeps the records the match hands it and when.
class ResultProbe final : public Popup, public IGameResultPopup {
public:
    void SetPopup(const std::vector<std::optional<BingoUIData>>& cards) override {
        records = cards;
        frame = engine::Time::FrameCount();
    }
    std::vector<std::optional<BingoUIData>> records;
    int frame = -1;
};

class PlayFixture : public testing::Test {
protected:
    // `serverUrl` answers the game's commands.
    void Open(const std::string& serverUrl) {
        _dir = std::filesystem::temp_directory_path() / ("bingo-play-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(_dir);
        storage = LocalStorage::Open(_dir).Release();
        spec = std::make_unique<SpecDataManager>(*storage);
        SpecDataManager::SetInstance(spec.get());
        player = std::make_unique<PlayerDataManager>(*storage, *spec);
        PlayerDataManager::SetInstance(player.get());
        NetSettings settings;
        settings.strURLLists = {serverUrl, serverUrl};
        net = std::make_unique<NetworkManager>(settings, DeviceFacts{"play-test-device", "1.0"},
                                               [this] { return player->userData.uid; });
        NetworkManager::SetInstance(net.get());
        GameDataManager::SetInstance(&match);
        Collections::BingoCardsCollection::Default().ClearCollection();
        engine.SetScreenSize({720, 1280});
        GameScenes::Register(engine, audio);
        engine.LoadScene(GameScenes::firstScene);
        engine.StepSeconds(1.2);
        PopupList::Instance().Register(PopupType::PopupGameQuit, {"PopupGameQuit", [](engine::GameObject& root) {
                                                                      root.AddComponent<ResultProbe>();
                                                                  }});
    }
    ResultProbe* Result() {
        auto* popup = PopupManager::Instance().GetCurrentPopup();
        return popup ? dynamic_cast<ResultProbe*>(popup) : nullptr;
    }
    void TearDown() override {
        Core::SoundPlayer::Set(nullptr);
        NetworkManager::SetInstance(nullptr);
        GameDataManager::SetInstance(nullptr);
        PlayerDataManager::SetInstance(nullptr);
        SpecDataManager::SetInstance(nullptr);
        std::error_code ignored;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ignored);
    }

    // Loads the match scene for `cards` cards and runs frames until it is in; the controller
    // starts in the next frame (`startFrame`).
    void OpenMatch(int cards) {
        match.bingoCardsLayout = static_cast<Layout::BingoCardsLayout>(cards);
        engine.LoadScene("BingoGame");
        for (int i = 0; i < 20 && !Controller(); ++i) Frame();
        ASSERT_NE(Controller(), nullptr);
        Core::SoundPlayer::Set(&sounds);
        startFrame = engine::Time::FrameCount() + 1;  // the scene came in at the end of the last frame
    }
    // One frame, with the answers that arrived taken first, as the run's loop does.
    void Frame() {
        net->Poll();
        engine.StepFrames(1);
    }
    // Waits in real time, without frames, for the answers in flight.
    void AwaitAnswers() {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (net->InFlight() > 0 && std::chrono::steady_clock::now() < limit) {
            net->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        net->Poll();
    }
    // Frames until `done` or `maxFrames` have run; false when it never held.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    int FramesSinceStart() const { return engine::Time::FrameCount() - startFrame; }

    Tarsel::Code::Scripts::GameController* Controller() {
        auto* object = engine.Find("GameController");
        return object ? object->GetComponent<Tarsel::Code::Scripts::GameController>() : nullptr;
    }
    ItemGaugeView& Gauge() { return *engine.Find("UICanvas/ItemGauge")->GetComponent<ItemGaugeView>(); }
    Core::CoreSceneObjectsLocator& Locator() { return Core::CoreSceneObjectsLocator::Default(); }
    int BallsLeft() {
        auto* source = Locator().BingoBallsSource();
        return source ? source->GetRemainBallCount() : -1;
    }
    std::vector<Views::CardNumberView*> Cells() {
        std::vector<Views::CardNumberView*> cells;
        CollectCells(*engine.Find("UICanvas"), cells);
        return cells;
    }
    // A finger down and up on a cell, taken in the next frame.
    void Tap(Views::CardNumberView& cell) {
        engine::Vec2 at = cell.GetTransform().WorldPosition();
        engine.PushPointer({engine::PointerPhase::Down, 1, at});
        engine.PushPointer({engine::PointerPhase::Up, 1, at});
        Frame();
    }
    PopupType TopPopup() { return PopupManager::Instance().GetCurrentPopupType(); }

    platform::NullAudio audio;
    std::unique_ptr<LocalStorage> storage;
    std::unique_ptr<SpecDataManager> spec;
    std::unique_ptr<PlayerDataManager> player;
    std::unique_ptr<NetworkManager> net;
    GameDataManager match;
    TimedSounds sounds;
    engine::Engine engine;
    int startFrame = 0;

private:
    static void CollectCells(engine::GameObject& object, std::vector<Views::CardNumberView*>& cells) {
        if (auto* cell = object.GetComponent<Views::CardNumberView>()) cells.push_back(cell);
        for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectCells(object.Child(i), cells);
    }
    std::filesystem::path _dir;
};

}  // namespace play_test
