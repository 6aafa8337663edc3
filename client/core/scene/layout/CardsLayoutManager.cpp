/*
 * Moves the created cards into the container made for their number and sets each one's scale and
 * slot. Awake hides the four containers. Each public layout call picks an index one less than its
 * card count, and the shared Layout shows that container and fills it.
 */
#include "client/core/scene/layout/CardsLayoutManager.h"

#include "client/match/GameDefines.h"

namespace Tarsel::Code::Infrastructure::Layout {

void CardsLayoutManager::Awake() {
    // Only the container the match uses is shown later.
    for (auto& container : containers)
        if (auto* object = container.object.Get()) object->SetActive(false);
}

engine::Vec2 CardsLayoutManager::PositionOf(int container) const {
    auto* object = containers[container].object.Get();
    return object ? object->GetTransform().AnchoredPosition() : engine::Vec2{};
}

void CardsLayoutManager::Layout(int index, const std::vector<engine::GameObject*>& cards) {
    Container& container = containers[index];
    auto* object = container.object.Get();
    // An unwired container leaves the cards as they are, and the caller is not told.
    if (!object) return;
    object->SetActive(true);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        auto& transform = cards[i]->GetTransform();
        // Reparenting comes first because the local scale and anchored position set next are
        // relative to the new parent.
        cards[i]->SetParent(object, false);
        transform.SetLocalScale({GameDefines::cardLayoutScaleVector[0], GameDefines::cardLayoutScaleVector[1]});
        // Cards beyond the last slot are still parented and scaled, but get no position here: with
        // two slots, a third card is not placed.
        if (i < container.slots.size()) transform.SetAnchoredPosition(container.slots[i]);
    }
}

void CardsLayoutManager::LayoutOneCard(engine::GameObject& first) { Layout(0, {&first}); }

void CardsLayoutManager::LayoutTwoCards(engine::GameObject& first, engine::GameObject& second) {
    Layout(1, {&first, &second});
}

void CardsLayoutManager::LayoutThreeCards(engine::GameObject& first, engine::GameObject& second,
                                          engine::GameObject& third) {
    Layout(2, {&first, &second, &third});
}

void CardsLayoutManager::LayoutFourCards(engine::GameObject& first, engine::GameObject& second,
                                         engine::GameObject& third, engine::GameObject& fourth) {
    Layout(3, {&first, &second, &third, &fourth});
}

}  // namespace Tarsel::Code::Infrastructure::Layout
