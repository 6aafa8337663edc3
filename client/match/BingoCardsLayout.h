#pragma once
#include <cstdint>

namespace Tarsel::Code::Infrastructure::Layout {

// The value of a layout is its number of cards.
enum class BingoCardsLayout : std::int32_t {
    SingleCard = 1,
    TwoCards = 2,
    ThreeCards = 3,
    FourCards = 4,
    Undefined = 5,
};

}  // namespace Tarsel::Code::Infrastructure::Layout
