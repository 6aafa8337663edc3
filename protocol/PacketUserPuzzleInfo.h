#pragma once
#include "protocol/WireFields.h"

#include <vector>

struct PacketUserPuzzleInfo {
    int puzzle_no = 0;               // the puzzle's `pid`
    std::vector<int> part_no_array;  // the piece numbers unlocked
    int is_rewarded = 0;             // 1 once the completion reward has been claimed
    WIRE_FIELDS(puzzle_no, part_no_array, is_rewarded)
};
