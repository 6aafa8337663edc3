/*
 * Declares the scene component that asks for the number of cards to play and passes the chosen
 * layout on through a callback.
 */
#pragma once
#include <functional>

#include "client/core/scene/Interfaces/IDialogManager.h"
#include "client/core/scene/views/SelectCardsCountDialogView.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/base/Handle.h"

namespace Tarsel::Code::Infrastructure::Core {

class DialogManager final : public engine::Component, public Interfaces::IDialogManager {
public:
    // Scene wiring: the backdrop and the dialog.
    engine::Handle<engine::GameObject> dialogSurface;
    engine::Handle<Views::SelectCardsCountDialogView> selectCardsCountDialogView;

    void ShowSelectCardsCountDialog(std::function<void(Layout::BingoCardsLayout)> resultCallback) override;

protected:
    void Awake() override;

private:
    void OnCountOfCardsSelected(engine::Object& sender, const Events::Args::CountOfCardsToPlaySelectedEventArgs& args);

    // Holds one request at a time: a new request made before a choice replaces the earlier
    // callback, which then does not run. Empty until the first request.
    std::function<void(Layout::BingoCardsLayout)> _countOfCardsSelectedCallback;
};

}  // namespace Tarsel::Code::Infrastructure::Core
