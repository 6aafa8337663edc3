#pragma once
#include "client/match/BingoCardsLayout.h"

namespace Tarsel::Code::Infrastructure::Core::Interfaces {

class IBingoCardsFactory {
public:
    virtual ~IBingoCardsFactory() = default;
    // Creates the layout's cards from the start answer's card records and lays them out.
    // False, with no card created, when the records cannot make every card.
    virtual bool CreateAndLayout(Layout::BingoCardsLayout layout) = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Core::Interfaces
