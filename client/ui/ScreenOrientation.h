#pragma once

// As announced by UIManager: Unknown before the first check.
enum class ScreenOrientation { Unknown = 0, Portrait = 1, Landscape = 3 };
