/*
 * Ties one cell to its card and grid position, then turns button touches into card clicks. A touch
 * passes through OnButtonClick and Clicked to the card, which hands it to its model. Before
 * Initialize the card handle is empty, so a touch has no effect.
 */
#include "client/core/scene/views/CardNumberView.h"

#include <stdexcept>

#include "client/core/scene/views/BingoCardView.h"
#include "client/match/GameDefines.h"
#include "engine/ui/Text.h"

namespace Tarsel::Code::Infrastructure::Views {

void CardNumberView::Initialize(BingoCardView& card, Models::BingoLetter columnLetter, int verticalIndex, int number) {
    // A second call would also subscribe the button again, and each touch would then count twice.
    if (_initialized) throw std::logic_error("CardNumberView already initialzied");
    _initialized = true;
    _card = engine::Handle<BingoCardView>(card);
    _columnLetter = columnLetter;
    _verticalIndex = verticalIndex;
    _number = number;
    // The centre shows no text, but _number keeps its value.
    _text = number == GameDefines::centerNumber ? "" : std::to_string(number);
    if (auto* label = GetComponentInChildren<engine::Text>(true)) label->text = _text;
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Subscribe(this, &CardNumberView::OnButtonClick);
}

void CardNumberView::OnButtonClick(engine::Object&, const engine::ButtonClick&) { Clicked(); }

void CardNumberView::SetInteractable(bool interactable) {
    // The flag is kept apart from the button because Clicked is public and a cell may have no
    // button.
    _interactable = interactable;
    if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(interactable);
}

void CardNumberView::Clicked() {
    if (!_interactable) return;
    if (auto* card = _card.Get()) card->OnCellClicked(_verticalIndex, Column());
}

engine::GameObject* CardNumberView::GetMarkingLayer() {
    // Searched for on first use and then kept; while no such child is found, each call searches
    // again and returns null.
    if (!_markingLayer) _markingLayer = engine::Handle<engine::GameObject>(GetGameObject().Find("MarkingLayer"));
    return _markingLayer.Get();
}

engine::GameObject* CardNumberView::GetItemLayer() {
    if (!_itemLayer) _itemLayer = engine::Handle<engine::GameObject>(GetGameObject().Find("ItemLayer"));
    return _itemLayer.Get();
}

}  // namespace Tarsel::Code::Infrastructure::Views
