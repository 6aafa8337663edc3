/*
 * Plays the cards during a match by walking the object tree under the canvas at intervals and
 * clicking number cells. Daub clicks the called numbers and remembers one uncalled cell, which
 * Update may then click as a slip.
 */
#include "client/app/AutoDauber.h"

#include "client/core/scene/CoreSceneObjectsLocator.h"
#include "client/core/scene/views/CardNumberView.h"
#include "client/match/GameDataManager.h"
#include "client/match/GameDefines.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Random.h"

void AutoDauber::Update() {
    if (GameDataManager::Instance().currentGameState != GameState::Playing) return;
    // Frames count only while the match is playing, so a look falls on every 25th such frame.
    if (++_frames % framesBetweenLooks != 0) return;
    auto* canvas = GetEngine().Find("UICanvas");
    if (!canvas) return;
    _wrong = nullptr;
    Daub(*canvas);
    // At chance 0 no random number is drawn.
    if (_wrong && wrongChance > 0 && engine::Random::Shared().Range(0.0f, 1.0f) < wrongChance) {
        ++wrongTouches;
        _wrong->GetComponent<Tarsel::Code::Infrastructure::Views::CardNumberView>()->Clicked();
    }
}

void AutoDauber::Daub(engine::GameObject& object) {
    if (auto* cell = object.GetComponent<Tarsel::Code::Infrastructure::Views::CardNumberView>()) {
        auto* board = Tarsel::Code::Infrastructure::Core::CoreSceneObjectsLocator::Default().GeneratedNumbersManager();
        const int number = cell->GetNumber();
        if (number == GameDefines::centerNumber || !board) return;
        // An uncalled cell is not put in `_touched`, so it is still clicked once its number is
        // called.
        if (!board->CheckIfNumberWasGenerated(number)) {
            if (!_wrong) _wrong = &object;
        } else if (_touched.insert(cell).second) {
            cell->Clicked();
        }
        // A cell ends the descent; its children are not searched.
        return;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Daub(object.Child(i));
}
