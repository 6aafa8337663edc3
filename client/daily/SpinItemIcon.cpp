/*
 * Shows one prize in its wheel slot; without a registered sprite manager the picture stays as it
 * was, but the amount is still written.
 */
#include "client/daily/SpinItemIcon.h"

#include "client/ui/UISpriteManager.h"

void SpinItemIcon::SetData(const SpecSpinItem& item) {
    rewardData = item;
    if (auto* sprites = UISpriteManager::Registered()) {
        switch (item.reward_type) {
            case 3: imageItem->sprite = sprites->exp; break;
            case 2:
                // 900 coins take the last coinStep picture; 899, or an empty coinStep, take the
                // plain coin.
                imageItem->sprite = item.reward_amount >= bigCoinAmount && !sprites->coinStep.empty()
                                        ? sprites->coinStep.back()
                                        : sprites->coin;
                break;
            default: imageItem->sprite = sprites->GetItemSprite(item.reward_index); break;
        }
    }
    textCount->text = "x" + std::to_string(item.reward_amount);
}
