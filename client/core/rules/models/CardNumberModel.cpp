/*
 * Gives a cell its letter, row and number at most once; the flag is tested first, so a refused
 * call changes nothing.
 */
#include "client/core/rules/models/CardNumberModel.h"

#include <stdexcept>

namespace Tarsel::Code::Infrastructure::Models {

void CardNumberModel::Initialize(BingoLetter letter, int row, int value) {
    if (initialized) throw std::logic_error("CardNumberView already initialzied");
    initialized = true;
    columnLetter = letter;
    verticalIndex = row;
    number = value;
}

}  // namespace Tarsel::Code::Infrastructure::Models
