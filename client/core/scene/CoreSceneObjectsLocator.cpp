/*
 * Answers requests for a scene component by finding the object that carries its tag and taking the
 * wanted interface from it. The first hit is kept in a handle per interface, so later calls skip
 * the tag search until that component is gone. The card collection comes from its own default
 * instance and needs neither tag nor cache. The pointers are null when there is no current engine,
 * no tagged object or no fitting component, so callers must check them.
 */
#include "client/core/scene/CoreSceneObjectsLocator.h"

#include "client/core/rules/collections/BingoCardsCollection.h"
#include "client/core/rules/models/Tags.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Tarsel::Code::Infrastructure::Core {

CoreSceneObjectsLocator& CoreSceneObjectsLocator::Default() {
    static CoreSceneObjectsLocator instance;
    return instance;
}

template <class T>
T* CoreSceneObjectsLocator::LocateCoreSceneObject(std::string_view tag, engine::Handle<engine::Component>& cache) {
    // The handle stores the plain component base, so the interface is recovered by a cross-cast.
    // Each cache belongs to one T, which keeps the cast valid.
    if (auto* cached = cache.Get()) return dynamic_cast<T*>(cached);
    cache.Reset();
    auto* engine = engine::Engine::TryCurrent();
    engine::GameObject* object = engine ? engine->FindWithTag(tag) : nullptr;
    if (!object) return nullptr;
    T* found = object->GetComponent<T>();
    // A miss is not cached, so a call made before the scene is built does not spoil later ones.
    if (found) cache = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(found));
    return found;
}

Generators::Interfaces::IBingoBallsSource* CoreSceneObjectsLocator::BingoBallsSource() {
    return LocateCoreSceneObject<Generators::Interfaces::IBingoBallsSource>(Tags::BingoBallsSourceTag,
                                                                            _bingoBallsSource);
}

Layout::Interfaces::ICardsLayoutManager* CoreSceneObjectsLocator::CardsLayoutManager() {
    return LocateCoreSceneObject<Layout::Interfaces::ICardsLayoutManager>(Tags::CardsLayoutManagerTag,
                                                                          _cardsLayoutManager);
}

Collections::Interfaces::IBingoCardsCollection& CoreSceneObjectsLocator::CardsCollection() {
    return Collections::BingoCardsCollection::Default();
}

Interfaces::IBingoCardsFactory* CoreSceneObjectsLocator::CardsFactory() {
    return LocateCoreSceneObject<Interfaces::IBingoCardsFactory>(Tags::BingoCardsFactoryTag, _cardsFactory);
}

Interfaces::IDialogManager* CoreSceneObjectsLocator::DialogManager() {
    return LocateCoreSceneObject<Interfaces::IDialogManager>(Tags::DialogManagerTag, _dialogManager);
}

Interfaces::IGeneratedNumbersManager* CoreSceneObjectsLocator::GeneratedNumbersManager() {
    return LocateCoreSceneObject<Interfaces::IGeneratedNumbersManager>(Tags::GeneratedNumberManagerTag,
                                                                       _generatedNumbersManager);
}

}  // namespace Tarsel::Code::Infrastructure::Core
