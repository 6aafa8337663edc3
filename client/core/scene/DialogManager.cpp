/*
 * Shows the card-count dialog over its backdrop and hands the choice to whoever asked. Awake hides
 * both and subscribes to the dialog's event. A later show request stores the callback, and the
 * event handler calls it with the chosen layout.
 */
#include "client/core/scene/DialogManager.h"

namespace Tarsel::Code::Infrastructure::Core {

void DialogManager::Awake() {
    if (auto* surface = dialogSurface.Get()) surface->SetActive(false);
    if (auto* dialog = selectCardsCountDialogView.Get()) {
        dialog->Initialize();
        dialog->CountOfCardsSeleced.Subscribe(this, &DialogManager::OnCountOfCardsSelected);
        dialog->Hide();
    }
}

void DialogManager::ShowSelectCardsCountDialog(std::function<void(Layout::BingoCardsLayout)> resultCallback) {
    _countOfCardsSelectedCallback = std::move(resultCallback);
    if (auto* surface = dialogSurface.Get()) surface->SetActive(true);
    if (auto* dialog = selectCardsCountDialogView.Get()) dialog->Show();
}

void DialogManager::OnCountOfCardsSelected(engine::Object&,
                                           const Events::Args::CountOfCardsToPlaySelectedEventArgs& args) {
    if (auto* dialog = selectCardsCountDialogView.Get()) dialog->Hide();
    if (auto* surface = dialogSurface.Get()) surface->SetActive(false);
    // Dialog and backdrop are switched off first, so the callback runs with both already hidden.
    // It stays stored until the next request replaces it.
    if (_countOfCardsSelectedCallback) _countOfCardsSelectedCallback(args.CardsLayout);
}

}  // namespace Tarsel::Code::Infrastructure::Core
