#pragma once
#include <optional>
#include <string>

#include "client/core/rules/models/NumberGrid.h"
#include "protocol/PacketGameStartInfo.h"

namespace Tarsel::Code::Infrastructure::Models {

// A dealt card record read into a card's grid. The record must hold five numbers in B, I, G
// and O and four in N, each in its column's range and none twice; anything else is refused
// (none, with the reason in `why`) so that no card is built from half a record.
struct CardNumbersRecord {
    static std::optional<NumberGrid> ToGrid(const PacketBingoDataInfo& record, std::string* why = nullptr);
};

}  // namespace Tarsel::Code::Infrastructure::Models
