#pragma once
#include <cstdint>

namespace Tarsel::Code::Infrastructure::Models {

// The column letter of a number.
enum class BingoLetter : std::int32_t { B = 0, I = 1, N = 2, G = 3, O = 4 };

}  // namespace Tarsel::Code::Infrastructure::Models
