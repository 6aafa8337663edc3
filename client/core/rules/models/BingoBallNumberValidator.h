/*
 * Accepts 1 to 75, so 0 and the centre's 76 fail.
 */
#pragma once

namespace Tarsel::Code::Infrastructure {

struct BingoBallNumberValidator {
    static constexpr bool IsBingoBallNumberValid(int number) { return number > 0 && number <= 75; }
};

}  // namespace Tarsel::Code::Infrastructure
