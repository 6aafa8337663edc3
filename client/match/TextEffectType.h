/*
 * Picks which text effect ShowTextEffect plays over the match.
 */
#pragma once
#include <cstdint>

enum class TextEffectType : std::int32_t {
    Ready = 0,
    Fail = 1,
    ResultCardExp = 2,
};
