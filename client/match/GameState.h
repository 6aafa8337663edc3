#pragma once
#include <cstdint>

enum class GameState : std::int32_t {
    Ready = 0,    // the match is being set up
    Playing = 1,  // balls are called
    Result = 2,   // the match is over
};
