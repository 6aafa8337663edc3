#pragma once
#include "client/core/rules/events/args/CountOfCardsToPlaySelectedEventArgs.h"
#include "engine/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Handle.h"
#include "engine/ui/Button.h"

namespace Tarsel::Code::Infrastructure::Views {

// Asks how many cards to play: one button per count.
class SelectCardsCountDialogView final : public engine::Component {
public:
    static constexpr const char* DialogAppearanceAnimationTriggerName = "ShowSelectCardsCountDialogTrigger";

    engine::Event<Events::Args::CountOfCardsToPlaySelectedEventArgs> CountOfCardsSeleced;
    // Scene wiring: the one- to four-card buttons.
    engine::Handle<engine::Button> oneCardGameButton, twoCardGameButton, threeCardGameButton, fourCardGameButton;

    // Binds the four buttons once; a second call does nothing.
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    void Show();
    void Hide();
    void EnableInput() { SetInteractable(true); }
    void DisableInput() { SetInteractable(false); }
    bool IsInteractable() const { return _interactable; }

    void OnOneCardGameButton() { Select(Layout::BingoCardsLayout::SingleCard); }
    void OnTwoCardGameButton() { Select(Layout::BingoCardsLayout::TwoCards); }
    void OnThreeCardGameButton() { Select(Layout::BingoCardsLayout::ThreeCards); }
    void OnFourCardGameButton() { Select(Layout::BingoCardsLayout::FourCards); }

private:
    void Select(Layout::BingoCardsLayout layout);
    void SetInteractable(bool interactable);

    bool _initialized = false;
    bool _interactable = true;
};

}  // namespace Tarsel::Code::Infrastructure::Views
