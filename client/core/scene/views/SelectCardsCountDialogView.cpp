/*
 * Turns a press on one of four buttons into a single event that carries the chosen card layout.
 * Initialize has to run before presses can arrive; a press then goes through its public handler to
 * Select, which raises the event only while input is enabled. Show and Hide change the object's
 * active state and leave the input flag as it was.
 */
#include "client/core/scene/views/SelectCardsCountDialogView.h"

#include "engine/GameObject.h"

namespace Tarsel::Code::Infrastructure::Views {

void SelectCardsCountDialogView::Initialize() {
    if (_initialized) return;
    _initialized = true;
    auto bind = [this](engine::Handle<engine::Button>& button, const char* key,
                       void (SelectCardsCountDialogView::*handler)()) {
        if (auto* b = button.Get())
            b->onClick.Subscribe(this, key,
                                 [this, handler](engine::Object&, const engine::ButtonClick&) { (this->*handler)(); });
    };
    bind(oneCardGameButton, "one", &SelectCardsCountDialogView::OnOneCardGameButton);
    bind(twoCardGameButton, "two", &SelectCardsCountDialogView::OnTwoCardGameButton);
    bind(threeCardGameButton, "three", &SelectCardsCountDialogView::OnThreeCardGameButton);
    bind(fourCardGameButton, "four", &SelectCardsCountDialogView::OnFourCardGameButton);
}

void SelectCardsCountDialogView::SetInteractable(bool interactable) {
    _interactable = interactable;
    for (auto* button :
         {oneCardGameButton.Get(), twoCardGameButton.Get(), threeCardGameButton.Get(), fourCardGameButton.Get()})
        if (button) button->SetInteractable(interactable);
}

void SelectCardsCountDialogView::Show() { GetGameObject().SetActive(true); }

void SelectCardsCountDialogView::Hide() { GetGameObject().SetActive(false); }

void SelectCardsCountDialogView::Select(Layout::BingoCardsLayout layout) {
    // The handlers are public and can be called without a button, so the flag is checked here as
    // well as being passed to the buttons.
    if (!_interactable) return;
    CountOfCardsSeleced.Raise(*this, {layout});
}

}  // namespace Tarsel::Code::Infrastructure::Views
