#pragma once
#include <array>

namespace protocol {

// A 5 x 5 card grid indexed [row][column]: row 0 at the top, column 0 the B column.
using Grid = std::array<std::array<int, 5>, 5>;

}  // namespace protocol
