#pragma once
#include <cstdint>

#include "client/analytics/AppEventEnums.h"

// The wheel on offer. The wire and the spin table number them one higher (1 free, 2 coin, 3 ad).
enum class SpinType : std::int32_t { FreeSpin = 0, CoinSpin = 1, AdsSpin = 2 };

constexpr int WireSpinType(SpinType type) { return static_cast<int>(type) + 1; }
