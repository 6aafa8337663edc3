#include "client/app/AutoDauber.h"

#include "client/core/scene/CoreSceneObjectsLocator.h"
#include "client/core/scene/views/CardNumberView.h"
#include "client/match/GameDataManager.h"
#include "client/match/GameDefines.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

void AutoDauber::Update() {
    if (GameDataManager::Instance().currentGameState != GameState::Playing) return;
    if (++_frames % framesBetweenLooks != 0) return;
    if (auto* canvas = GetEngine().Find("UICanvas")) Daub(*canvas);
}

void AutoDauber::Daub(engine::GameObject& object) {
    if (auto* cell = object.GetComponent<Tarsel::Code::Infrastructure::Views::CardNumberView>()) {
        auto* board = Tarsel::Code::Infrastructure::Core::CoreSceneObjectsLocator::Default().GeneratedNumbersManager();
        const int number = cell->GetNumber();
        if (number != GameDefines::centerNumber && board && board->CheckIfNumberWasGenerated(number) &&
            _touched.insert(cell).second)
            cell->Clicked();
        return;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Daub(object.Child(i));
}
