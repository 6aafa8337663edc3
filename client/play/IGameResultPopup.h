#pragma once
#include <optional>
#include <vector>

#include "client/core/rules/models/BingoUIData.h"

// What the result popup takes from the match when it opens: one record per card of the layout.
class IGameResultPopup {
public:
    virtual ~IGameResultPopup() = default;
    virtual void SetPopup(const std::vector<std::optional<BingoUIData>>& cards) = 0;
};
