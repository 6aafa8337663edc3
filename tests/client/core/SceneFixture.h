/*
 * Builds the match canvas inside an engine and puts recorders where effects and sounds would go,
 * so that a test can tap at screen points and then read what was shown, played or daubed.
 * MatchScene installs the recorders, registers a scene that calls CoreSceneObjects::Build with the
 * fixture's own match data, loads it and steps one frame. Deal then feeds cards in as a start
 * answer and Tap drives the input. The default card collection, the sound player, the effects
 * service and the shared random source are process-wide, so the constructor sets them up before
 * the scene is loaded.
 */
#pragma once
// The match scene's core objects on an engine with its virtual clock, at 720 x 1280.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/rules/SoundPlayer.h"
#include "client/core/rules/collections/BingoCardsCollection.h"
#include "client/core/scene/CoreSceneObjects.h"
#include "client/core/scene/CoreSceneObjectsLocator.h"
#include "client/core/scene/views/EffectsService.h"
#include "client/core/scene/views/Interfaces/IItemGaugeViewController.h"
#include "client/match/GameDataManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "tests/client/core/RulesFixture.h"

namespace scene_test {

using namespace Tarsel::Code::Infrastructure;

// Shows every effect as a plain child object, so the card's handles are real.
class EffectsRecorder final : public Views::Interfaces::IEffectsService {
public:
    engine::GameObject* ShowIdleEffect(IdleEffectType kind, engine::GameObject& parent) override {
        // The effect's number goes into the child's name, so kind 3 becomes "Idle3" under the
        // parent. The returned pointer is a live scene object, which GiveBack can later switch
        // off.
        shown.push_back({static_cast<int>(kind), parent.Path()});
        return &parent.AddChild("Idle" + std::to_string(static_cast<int>(kind)));
    }
    void ShowTextEffect(TextEffectType, engine::GameObject& parent, const std::string& text) override {
        texts.push_back(parent.Path() + " " + text);
    }
    void ShowFlyingEffect(FlyingEffectType kind, engine::GameObject&, engine::Vec2, float time) override {
        // std::to_string writes six decimals, so a time of 0.5 is kept as "0.500000".
        flights.push_back({static_cast<int>(kind), std::to_string(time)});
    }
    void SetMarkImage(engine::GameObject&, bool isCenter, int number, bool isBingo) override {
        images.push_back(std::to_string(number) + (isCenter ? " centre" : "") + (isBingo ? " bingo" : ""));
    }
    void GiveBack(engine::GameObject& effect) override {
        // The object is switched off, not destroyed, and its entry in shown stays. CountShown
        // therefore counts effects ever shown, not those still visible.
        ++givenBack;
        effect.SetActive(false);
    }
    int CountShown(IdleEffectType kind) const {
        int n = 0;
        for (const auto& s : shown) n += s.first == static_cast<int>(kind);
        return n;
    }
    std::vector<std::pair<int, std::string>> shown, flights;
    std::vector<std::string> texts, images;
    int givenBack = 0;
};

// Stands in for the power-up gauge: counts the daubs it hears.
class GaugeProbe final : public engine::Component, public Views::Interfaces::IItemGaugeViewController {
public:
    void OnNumberMarked(engine::Object&, const Events::Args::CardNumberMarkedEventArgs& args) override {
        // The two lists grow together: the same index in gaugeUps and numbers belongs to the same
        // daub.
        gaugeUps.push_back(args.GaugeUp);
        numbers.push_back(args.Number);
    }
    engine::GameObject* ItemIcon() override { return &GetGameObject(); }
    std::vector<int> gaugeUps, numbers;
};

// Turns a grid stored by rows into the packet's lists by column. The centre is left out of N, so
// the standard grid sends 31, 32, 33, 34 without its 76, and N has four entries where the other
// letters have five.
inline PacketBingoDataInfo RecordOf(const Models::NumberGrid& grid) {
    PacketBingoDataInfo record;
    for (int r = 0; r < 5; ++r) {
        record.B.push_back(grid[r][0]);
        record.I.push_back(grid[r][1]);
        if (r != 2) record.N.push_back(grid[r][2]);
        record.G.push_back(grid[r][3]);
        record.O.push_back(grid[r][4]);
    }
    return record;
}

class MatchScene : public testing::Test {
protected:
    MatchScene() {
        // The default collection outlives a test, so cards dealt by an earlier one would still be
        // in it.
        Collections::BingoCardsCollection::Default().ClearCollection();
        Core::SoundPlayer::Set(&sound);
        Views::EffectsService::Set(&effects);
        // A fixed seed gives the same draws whichever tests ran before this one.
        engine::Random::Shared().Seed(17);
        engine.SetScreenSize({720, 1280});
        engine.RegisterScene("TarselScene", [this](engine::Scene& scene) {
            auto& canvas = scene.CreateObject("UICanvas");
            canvas.GetTransform().SetAnchors({0, 0}, {1, 1});
            canvas.GetTransform().SetSizeDelta({0, 0});
            canvas.AddComponent<engine::Canvas>();
            canvas.AddComponent<engine::GraphicRaycaster>();
            scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
            Core::CoreSceneObjects::Build(canvas, match);
            auto& gauge = scene.CreateObject("ItemGauge");
            gauge.SetTag("ItemGaugeViewController");
            gauge.AddComponent<GaugeProbe>();
        });
        engine.LoadScene("TarselScene");
        engine.StepFrames(1);
    }
    ~MatchScene() override {
        // The destructor body runs before the members go, so the static pointers are dropped while
        // the recorders still exist.
        Views::EffectsService::Set(nullptr);
        Core::SoundPlayer::Set(nullptr);
    }

    // A finger down and up at a point, on the next frame.
    void Tap(engine::Vec2 at) {
        // Both phases are queued before the single step, so one frame gets the whole touch; the
        // shared id 1 makes them the same finger.
        engine.PushPointer({engine::PointerPhase::Down, 1, at});
        engine.PushPointer({engine::PointerPhase::Up, 1, at});
        engine.StepFrames(1);
    }
    Core::CoreSceneObjectsLocator& Locator() { return Core::CoreSceneObjectsLocator::Default(); }
    Collections::BingoCardsCollection& Collection() { return Collections::BingoCardsCollection::Default(); }
    GaugeProbe& Gauge() { return *engine.Find("ItemGauge")->GetComponent<GaugeProbe>(); }
    template <class T>
    T& At(const std::string& path) {
        auto* object = engine.Find("UICanvas/CoreSceneObjects/" + path);
        EXPECT_TRUE(object) << path;
        return *object->GetComponent<T>();
    }
    // The start answer with the given cards.
    void Deal(const std::vector<Models::NumberGrid>& grids) {
        PacketGameStartInfo info;
        for (const auto& grid : grids) info.bingo_data.push_back(RecordOf(grid));
        // The count is taken from the same list as the records, so the two agree for any number of
        // cards.
        info.count_user_card = static_cast<int>(grids.size());
        match.ApplyStartAnswer(info);
    }

    // The engine is declared last and so destroyed first: scene objects go before the match data
    // and recorders they refer to.
    GameDataManager match;
    rules_test::SoundRecorder sound;
    EffectsRecorder effects;
    engine::Engine engine;
};

}  // namespace scene_test
