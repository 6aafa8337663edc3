#pragma once
#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One granted thing: its picture by reward type and its amount.
class RewardItemIcon final : public engine::Component {
public:
    int rewardType = -1;
    engine::Image* imageItem = nullptr;
    engine::Text* textCount = nullptr;

    void SetData(int rewardIndex, int rewardType, int rewardAmount);
};
