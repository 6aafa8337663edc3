#pragma once
#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "protocol/SpecData.h"

// One prize on a wheel: its picture by reward type and "x" with the amount.
class SpinItemIcon final : public engine::Component {
public:
    static constexpr int bigCoinAmount = 900;  // from here on the coin pile

    SpecSpinItem rewardData;
    engine::Image* imageItem = nullptr;
    engine::Text* textCount = nullptr;

    void SetData(const SpecSpinItem& item);
};
