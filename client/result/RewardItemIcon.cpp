/*
 * Shows a reward's picture and amount. Types 2 to 4 have fixed pictures and ignore rewardIndex;
 * other types look it up. Both pointers must be wired before SetData runs.
 */
#include "client/result/RewardItemIcon.h"

#include <string>

#include "client/ui/UISpriteManager.h"

void RewardItemIcon::SetData(int rewardIndex, int type, int rewardAmount) {
    rewardType = type;
    if (auto* sprites = UISpriteManager::Registered()) {
        switch (type) {
            case 2: imageItem->sprite = sprites->coin; break;
            case 3: imageItem->sprite = sprites->exp; break;
            case 4: imageItem->sprite = sprites->bingoBall; break;
            default: imageItem->sprite = sprites->GetItemSprite(rewardIndex); break;
        }
    }
    textCount->text = std::to_string(rewardAmount);
}
