// How the title and the dialogs answer a touch, and what the title plays.
#include "client/ui/ButtonFeel.h"
#include "client/ui/PopupCommonMessage.h"
#include "client/ui/PopupManager.h"
#include "engine/ui/Image.h"
#include "tests/client/app/TitleFixture.h"

namespace titletest {
namespace {

class TitleFeel : public TitleFixture, public testing::Test {
protected:
    // 1.5 seconds carries the engine past the first scene's one second, so the tests begin on the
    // title.
    TitleFeel() { Step(1.5); }

    // Every active button drawn now, in both scenes.
    std::vector<engine::Button*> Buttons() {
        std::vector<engine::Button*> out;
        for (engine::Scene* scene : {&engine->ActiveScene(), &engine->PersistentScene()})
            for (std::size_t i = 0; i < scene->RootCount(); ++i)
                for (auto* b : scene->Root(i).GetComponentsInChildren<engine::Button>()) out.push_back(b);
        return out;
    }
    int Taps() const {
        // Counts since the start of the recording, so a caller has to compare with a count taken
        // earlier.
        return static_cast<int>(std::count(audio.effects.begin(), audio.effects.end(), "bt_common_touch"));
    }

    // Holds the button down for a few frames, then lets go on it.
    void PressAndRelease(engine::Button& button) {
        const std::string name = button.GetGameObject().Name();
        const engine::Vec2 at = button.GetTransform().WorldPosition();
        // Scale and tap count are read before the touch, since the press changes the one and the
        // release the other.
        const engine::Vec2 restScale = button.GetTransform().LocalScale();
        const int tapsBefore = Taps();
        auto* image = button.GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << name;

        engine->PushPointer({engine::PointerPhase::Down, 0, at});
        // After three frames the button only has to be smaller than at rest; how far it has shrunk
        // is left open.
        engine->StepFrames(3);
        EXPECT_EQ(button.State(), engine::SelectionState::Pressed) << name;
        EXPECT_EQ(image->StateTint(), ButtonFeel::pressedTint) << name;
        EXPECT_LT(button.GetTransform().LocalScale().x, restScale.x) << name;
        EXPECT_EQ(Taps(), tapsBefore) << name << ": the tap sounds on the release, not the press";

        engine->PushPointer({engine::PointerPhase::Up, 0, at});
        // A single frame must bring back the exact rest scale, so the release may not ease back
        // over several frames.
        engine->StepFrames(1);
        EXPECT_EQ(button.GetTransform().LocalScale(), restScale) << name;
        EXPECT_NE(image->StateTint(), ButtonFeel::pressedTint) << name;
        EXPECT_EQ(Taps(), tapsBefore + 1) << name;
    }
};

TEST_F(TitleFeel, TheTitlePlaysTheLobbyMusicAndTheCheer) {
    // Calling back() on an empty vector is undefined, so the test has to stop here if no music was
    // asked for. StopMusic is recorded as well, so a last entry with the lobby track also means it
    // was not stopped afterwards.
    ASSERT_FALSE(audio.music.empty());
    EXPECT_EQ(audio.music.back(), "bt_lobby_bgm loop");
    EXPECT_NE(std::find(audio.effects.begin(), audio.effects.end(), "bt_ingame_bingo_1"), audio.effects.end());
}

TEST_F(TitleFeel, EveryTitleButtonSinksWhileHeldAndTapsOnRelease) {
    auto buttons = Buttons();
    // The exact count keeps the loop below from passing on an empty list.
    ASSERT_EQ(buttons.size(), 2u);
    for (auto* button : buttons) PressAndRelease(*button);
}

TEST_F(TitleFeel, ADialogsButtonFeelsTheSame) {
    // The cast gives null both for a popup that did not open and for one of another type, so one
    // check covers both.
    auto* message = dynamic_cast<PopupCommonMessage*>(PopupManager::Instance().Open(PopupType::PopupCommonMessage));
    ASSERT_NE(message, nullptr);
    message->SetPopup("Title", "Words");
    // PressAndRelease reads the button's position once and uses it for press and release, so the
    // dialog gets time to come to rest first. The same wait after the release lets it close before
    // the popups are counted.
    Step(0.6);
    engine::GameObject* ok = message->GetGameObject().Find("Panel/BtnClose");
    ASSERT_NE(ok, nullptr);
    PressAndRelease(*ok->GetComponent<engine::Button>());
    Step(0.6);
    EXPECT_EQ(PopupManager::Instance().OpenCount(), 0);
}

TEST_F(TitleFeel, TheLogosBallsBobAndTheConfettiFalls) {
    engine::GameObject* b = engine->Find("UICanvas/Logo/BallB");
    engine::GameObject* i = engine->Find("UICanvas/Logo/BallI");
    engine::GameObject* piece = engine->Find("UICanvas/Confetti/Confetti");
    ASSERT_TRUE(b && i && piece);
    auto y = [](engine::GameObject* o) { return o->GetTransform().AnchoredPosition().y; };
    float bLow = y(b), bHigh = y(b), iAtBHigh = y(i), pieceStart = y(piece);
    for (int frame = 0; frame < 100; ++frame) {
        engine->StepFrames(1);
        if (y(b) < bLow) bLow = y(b);
        // Ball I's height is kept from the very frame in which ball B is highest, so the two are
        // compared at the same moment.
        if (y(b) > bHigh) bHigh = y(b), iAtBHigh = y(i);
    }
    EXPECT_GT(bHigh - bLow, 10.0f);  // up and down by about its amplitude
    EXPECT_LT(bHigh - bLow, 16.0f);
    EXPECT_NE(iAtBHigh - 40, bHigh - 22) << "the balls keep their own beats";
    EXPECT_LT(y(piece), pieceStart) << "two seconds of falling";
}

}  // namespace
}  // namespace titletest
