/*
 * Deals a card column by column: shuffling a column's 15 numbers and keeping the first five gives
 * distinct values without redrawing, and the centre is overwritten last.
 */
#include "server/rules/CardDeal.h"

#include <algorithm>
#include <numeric>

namespace server::rules {

Card DealCard(Random& rng) {
    Card card;
    for (int column = 0; column < kCardSize; ++column) {
        std::array<int, 15> range{};
        std::iota(range.begin(), range.end(), ColumnFirst(column));
        std::shuffle(range.begin(), range.end(), rng);
        for (int row = 0; row < kCardSize; ++row) card.cells[row][column] = range[row];
    }
    card.cells[2][2] = kFreeCentre;
    return card;
}

}  // namespace server::rules
