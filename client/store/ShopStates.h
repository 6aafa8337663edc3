#pragma once
#include "client/analytics/AppEventEnums.h"  // ShopHowToOpen: why the shop was last opened

// The shop's tab.
enum class ShopToggleState { Coin = 0, PowerUp = 1 };
