#pragma once
#include <string_view>

#include "client/core/rules/Interfaces/IGeneratedNumbersManager.h"
#include "client/core/rules/collections/Interfaces/IBingoCardsCollection.h"
#include "client/core/scene/Interfaces/IBingoCardsFactory.h"
#include "client/core/scene/Interfaces/IDialogManager.h"
#include "client/core/scene/generators/Interfaces/IBingoBallsSource.h"
#include "client/core/scene/layout/Interfaces/ICardsLayoutManager.h"
#include "engine/Component.h"
#include "engine/base/Handle.h"

namespace Tarsel::Code::Infrastructure::Core {

// Finds the match scene's core objects by their tags. References are kept weakly, so a new
// match scene's objects are found again once the old ones are gone; none when absent.
class CoreSceneObjectsLocator {
public:
    static CoreSceneObjectsLocator& Default();

    Generators::Interfaces::IBingoBallsSource* BingoBallsSource();
    Layout::Interfaces::ICardsLayoutManager* CardsLayoutManager();
    Collections::Interfaces::IBingoCardsCollection& CardsCollection();
    Interfaces::IBingoCardsFactory* CardsFactory();
    Interfaces::IDialogManager* DialogManager();
    Interfaces::IGeneratedNumbersManager* GeneratedNumbersManager();

private:
    template <class T>
    T* LocateCoreSceneObject(std::string_view tag, engine::Handle<engine::Component>& cache);

    engine::Handle<engine::Component> _bingoBallsSource;
    engine::Handle<engine::Component> _cardsLayoutManager;
    engine::Handle<engine::Component> _cardsFactory;
    engine::Handle<engine::Component> _dialogManager;
    engine::Handle<engine::Component> _generatedNumbersManager;
};

}  // namespace Tarsel::Code::Infrastructure::Core
