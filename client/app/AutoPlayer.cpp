/*
 * Plays whole matches through the real screens and prints one JSON line for each. Update watches
 * the time limit and calls Look at intervals; Look compares the scene and top popup with the
 * current step, then taps something or moves on through Expect. The steps run from title to lobby,
 * card count, power-ups, match and result, then back to the lobby until enough matches are played.
 * Record writes the line once a match is settled, and Fail ends the run with exit code 3.
 */
#include "client/app/AutoPlayer.h"

#include <nlohmann/json.hpp>

#include "client/app/AutoDauber.h"
#include "client/app/SceneControlManager.h"
#include "client/core/scene/CoreSceneObjectsLocator.h"
#include "client/data/PlayerDataManager.h"
#include "client/match/GameDataManager.h"
#include "client/result/PopupGameQuit.h"
#include "client/ui/PopupManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/base/Random.h"

namespace {

// About one look in twenty also touches an uncalled number.
constexpr float wrongDaubChance = 0.05f;

// The first active object called `name` under `object`.
engine::GameObject* FindNamed(engine::GameObject& object, std::string_view name) {
    // An inactive object hides its whole subtree from the search, so a button on a hidden panel is
    // not found.
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == name) return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (auto* found = FindNamed(object.Child(i), name)) return found;
    return nullptr;
}

// The button a player takes to be done with a popup.
engine::GameObject* CloseButton(engine::GameObject& popup) {
    // The order is the preference: a popup with both BtnClose and BtnClaim is closed, not claimed.
    for (const char* name : {"BtnClose", "BtnClaim", "BtnOk"})
        if (auto* button = FindNamed(popup, name)) return button;
    return nullptr;
}

// The names must stay in the order of Step's numbers, since Update passes the step cast to int as
// the index.
const char* StepName(int step) {
    static const char* const names[] = {"the title",          "the lobby", "the card count popup",
                                        "the power-up popup", "the match", "the result"};
    return names[step];
}

}  // namespace

void AutoPlayer::Update() {
    if (_finished) return;
    // A match gets a limit of its own because it runs far longer without a change of step than a
    // screen does.
    const double limit = _step == Step::Match ? matchSeconds : screenSeconds;
    // Unscaled time keeps the limit working when the game's time scale is slowed or stopped.
    if (engine::Time::UnscaledTime() - _stepSince > limit) {
        auto* popups = PopupManager::Registered();
        auto* top = popups ? popups->GetCurrentPopup() : nullptr;
        Fail(std::string(StepName(static_cast<int>(_step))) + " did not move on in time" +
             (top ? " (" + top->GetGameObject().Name() + " open)" : ""));
        return;
    }
    if (++_frames % framesBetweenLooks == 0) Look();
}

// Restarts the clock with each change of step, so the limit covers one step and not the whole run.
void AutoPlayer::Expect(Step step) {
    _step = step;
    _stepSince = engine::Time::UnscaledTime();
}

// Presses and releases at the centre of the object: x 100 and width 40 give 120. Null is accepted
// so a failed search can be passed straight in. True means the input was queued, not that a button
// reacted to it.
bool AutoPlayer::Tap(engine::GameObject* object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    const engine::Rect r = object->GetTransform().WorldRect();
    const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    GetEngine().PushPointer({engine::PointerPhase::Down, 1, at});
    GetEngine().PushPointer({engine::PointerPhase::Up, 1, at});
    return true;
}

// Does nothing while the popup is still opening; a later look tries again.
void AutoPlayer::TapClose(Popup& popup) {
    if (!popup.isPlayingOpenAnimation) Tap(CloseButton(popup.GetGameObject()));
}

// Takes at most one step or tap, then leaves the game to react before the next look. Taps that had
// no effect are simply repeated until the step's time limit ends the run.
void AutoPlayer::Look() {
    auto* scenes = SceneControlManager::Registered();
    auto* popups = PopupManager::Registered();
    if (!scenes || scenes->IsSwitching()) return;
    const SceneType scene = scenes->currentSceneType;
    Popup* top = popups ? popups->GetCurrentPopup() : nullptr;
    const PopupType topType = top ? top->type : PopupType::PopupNone;
    // Checked before the steps so that a lost connection ends the run at once, rather than being
    // closed like an offer or waiting for the time limit.
    if (topType == PopupType::PopupNetworkDisconnected) return Fail("the connection to the server was lost");

    switch (_step) {
        case Step::Title:
            if (scene == SceneType::Lobby) return Expect(Step::Lobby);
            if (scene == SceneType::Title && !top) Tap(GetEngine().Find("UICanvas/GuestButton"));
            return;
        case Step::Lobby:
            if (scene != SceneType::Lobby) return;
            // Has to come before the general closing of popups, which would otherwise dismiss the
            // card count popup that BtnPlay opened.
            if (topType == PopupType::PopupGameStart) return Expect(Step::GameStart);
            if (top) {  // an offer or notice over the lobby: closed as a player would
                TapClose(*top);
                return;
            }
            // Reached only with no popup open, so the run ends in a clear lobby. With `matches` 2,
            // the second Record makes `_played` 2 and the next clear lobby finishes the run.
            if (_played == matches) {
                _finished = true;
                return;
            }
            if (auto* canvas = GetEngine().Find("UICanvas")) Tap(FindNamed(*canvas, "BtnPlay"));
            return;
        case Step::GameStart:
            if (topType == PopupType::PopupPowerUp) {
                // Drawn once on entering the step and kept, so the choice does not change from
                // look to look.
                _takeVideo = engine::Random::Shared().Range(0, 2) == 1;
                _videoTaken = false;
                return Expect(Step::PowerUp);
            }
            if (topType == PopupType::PopupGameStart && !top->isPlayingOpenAnimation)
                Tap(FindNamed(top->GetGameObject(), "BtnCards" + std::to_string(cards)));
            return;
        case Step::PowerUp:
            if (scene == SceneType::BingoGame) {
                // Each match gets a new dauber, with an empty set of touched cells and no wrong
                // touches; Record destroys it. The object's name is what Record finds it by.
                auto& dauber = GetEngine().PersistentScene().CreateObject("AutoDauber").AddComponent<AutoDauber>();
                dauber.wrongChance = wrongDaubChance;
                _recorded = false;
                return Expect(Step::Match);
            }
            if (topType != PopupType::PopupPowerUp) {
                if (top) TapClose(*top);  // the video's reward
                return;
            }
            if (top->isPlayingOpenAnimation) return;
            if (_takeVideo && !_videoTaken) {
                // Stays false if the button was not found, so the next look tries the video again
                // before BtnStart can be tapped.
                _videoTaken = Tap(FindNamed(top->GetGameObject(), "BtnVideo"));
                return;
            }
            Tap(FindNamed(top->GetGameObject(), "BtnStart"));
            return;
        case Step::Match:
            if (topType == PopupType::PopupGameQuit) return Expect(Step::Result);
            return;
        case Step::Result: {
            if (scene == SceneType::Lobby) return Expect(Step::Lobby);
            if (!top) return;
            if (topType != PopupType::PopupGameQuit) {  // level-up, tier and reward popups over the result
                TapClose(*top);
                return;
            }
            // The cast holds because the popup's type was checked just above.
            auto& result = static_cast<PopupGameQuit&>(*top);
            if (result.CurrentStage() == PopupGameQuit::Stage::Failed) return Fail("the match was not settled");
            if (result.CurrentStage() != PopupGameQuit::Stage::Done) return;
            // The result can stay open for several looks after the tap on BtnQuit; the flag keeps
            // the match from being counted and printed twice.
            if (!_recorded) Record();
            Tap(FindNamed(top->GetGameObject(), "BtnQuit"));
            return;
        }
    }
}

// Needs the PopupGameQuit on top, as Look has checked, because the current popup is cast without
// another test.
void AutoPlayer::Record() {
    _recorded = true;
    ++_played;
    auto* popups = PopupManager::Registered();
    auto& result = static_cast<PopupGameQuit&>(*popups->GetCurrentPopup());
    auto* board = Tarsel::Code::Infrastructure::Core::CoreSceneObjectsLocator::Default().GeneratedNumbersManager();
    int balls = 0;
    // Counts the called numbers from 1 to 75 by asking the board about each; without a board the
    // count stays 0.
    for (int number = 1; board && number <= 75; ++number) balls += board->CheckIfNumberWasGenerated(number) ? 1 : 0;
    int wrong = 0;
    if (auto* object = GetEngine().Find("AutoDauber")) {
        // Read before the object is destroyed on the next line.
        wrong = object->GetComponent<AutoDauber>()->wrongTouches;
        engine::Destroy(*object);
    }
    const auto& tally = result.Tally();
    const auto& user = PlayerDataManager::Instance().userData;
    nlohmann::ordered_json line{{"match", _played},
                                {"cards", cards},
                                {"balls", balls},
                                {"daubs", tally.resultTotalmarkingCount},
                                {"failed_daubs", wrong},
                                {"bingos", tally.resultTotalBingoCount},
                                {"items_used", tally.usedItemCount},
                                {"exp", user.total_exp},
                                {"coins", user.coin},
                                {"level", user.level},
                                {"settled", true}};
    std::fprintf(out, "%s\n", line.dump().c_str());
    // Flushed for each match so that finished lines are out even if the run stops later.
    std::fflush(out);
}

void AutoPlayer::Fail(const std::string& reason) {
    // `_played` counts recorded matches, so a stop during the third match, with two recorded, is
    // reported as match 3.
    std::fprintf(stderr, "bingo: autoplay stopped at match %d: %s\n", _played + 1, reason.c_str());
    _finished = true;
    _exitCode = 3;
}
