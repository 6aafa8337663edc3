#pragma once

// The shop's tab.
enum class ShopToggleState { Coin = 0, PowerUp = 1 };

// Why the shop was last opened, for the purchase reports.
enum class ShopHowToOpen { Daily_Spin = 0, Buy_PowerUP = 1, Automatic_Popup = 2, NULL_ = 3 };
