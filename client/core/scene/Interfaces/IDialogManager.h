/*
 * Lets callers ask for the card-count dialog without knowing the component behind it; the chosen
 * layout arrives as the callback's argument.
 */
#pragma once
#include <functional>

#include "client/match/BingoCardsLayout.h"

namespace Tarsel::Code::Infrastructure::Core::Interfaces {

class IDialogManager {
public:
    virtual ~IDialogManager() = default;
    virtual void ShowSelectCardsCountDialog(std::function<void(Layout::BingoCardsLayout)> resultCallback) = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Core::Interfaces
