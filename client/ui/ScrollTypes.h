#pragma once
#include <cstdint>

enum class ScrollType : std::int32_t { Horizontal = 0, Vertical = 1 };

// Where the rows sit in the viewport when they need less room than it has.
enum class ScrollContentPos : std::int32_t {
    Up_Left,
    Up_Center,
    Up_Right,
    Middle_Left,
    Middle_Center,
    Middle_Right,
    Down_Left,
    Down_Center,
    Down_Right,
};

// Where a requested item ends up in the viewport.
enum class MoveScrollIndexType : std::int32_t { First = 0, Last = 1, Center = 2 };
