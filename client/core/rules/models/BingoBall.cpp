/*
 * Builds a ball and rejects a bad number by throwing from the constructor, so no ball outside 1 to
 * 75 can exist; 76 is refused too.
 */
#include "client/core/rules/models/BingoBall.h"

#include <stdexcept>
#include <string>

#include "client/core/rules/models/BingoBallNumberValidator.h"

namespace Tarsel::Code::Infrastructure::Models {

BingoBall::BingoBall(BingoLetter letter, int number) : _letter(letter), _number(number) {
    if (!BingoBallNumberValidator::IsBingoBallNumberValid(number))
        throw std::invalid_argument("Unable to create bingo ball for number " + std::to_string(number));
}

}  // namespace Tarsel::Code::Infrastructure::Models
