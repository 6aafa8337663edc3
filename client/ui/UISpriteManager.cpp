/*
 * Fills the shared interface pictures from a SpriteLoader and looks them up by index or puzzle
 * number. Fill has to run first: before it the lists are empty and the lookups give a default
 * sprite or colour. Two rules cover plain lists, clamping or a default result, and package art
 * uses a third, cycling, through PackageIndex.
 */
#include "client/ui/UISpriteManager.h"

#include <algorithm>
#include <cstdlib>

void UISpriteManager::Fill(SpriteLoader& loader) {
    packageBanner1 = loader.Get("packageBanner1");
    packageBanner2 = loader.Get("packageBanner2");
    toolTipBgSpr = loader.Get("toolTipBgSpr");
    toolTipBgReverseSpr = loader.Get("toolTipBgReverseSpr");
    defaultProfileTexture = loader.Get("defaultProfileTexture");
    disableButtonSpr = loader.Get("button_grey");
    greenButtonSpr = loader.Get("button_green");
    coin = loader.Get("coin");
    exp = loader.Get("item_Exp");
    bingoBall = loader.Get("bingoBall");
    coinAd = loader.Get("coinAd");
    powerUpAd = loader.Get("powerUpAd");
    coinStep = loader.Series("coinStep", 1, 3);
    powerUpStep = loader.Series("powerUpStep", 1, 3);
    rank = loader.Series("rank", 0, 5);
    item = loader.PowerUps();
    puzzleBoardSprite = loader.Series("puzzleBoardSprite", 1, 12);
    puzzleSprite = puzzleBoardSprite;  // one picture serves the board and the pieces
    packageSprite = loader.Series("packageSprite", 1, 3);
    // In the order of the packageSprite series, since one index picks both picture and colour.
    packageColor = {{0xff, 0x5a, 0x8a, 255}, {0x4d, 0xc3, 0xff, 255}, {0x3f, 0xd9, 0x7a, 255}};
    myProfileBgSprite = loader.Get("popup_panel");
    userProfileBgSprite = loader.Get("popup_panel");
}

engine::Sprite UISpriteManager::Clamped(const std::vector<engine::Sprite>& list, int index) {
    // With an empty list the upper bound would be -1, below the lower one, which std::clamp does
    // not allow.
    if (list.empty()) return {};
    return list[std::clamp(index, 0, static_cast<int>(list.size()) - 1)];
}

engine::Sprite UISpriteManager::At(const std::vector<engine::Sprite>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : engine::Sprite{};
}

// The list must not be empty, or the modulo divides by zero; both callers check. With three
// pictures, puzzles 1, 2, 3 and 4 give 0, 1, 2 and 0. The cast keeps the arithmetic signed, and
// abs turns the negative remainder of numbers below 1 into an index: puzzle 0 gives 1.
int UISpriteManager::PackageIndex(int puzzleNo) const {
    return std::abs((puzzleNo - 1) % static_cast<int>(packageSprite.size()));
}

engine::Sprite UISpriteManager::GetPackageSprite(int puzzleNo) const {
    return packageSprite.empty() ? engine::Sprite{} : packageSprite[PackageIndex(puzzleNo)];
}

engine::Color UISpriteManager::GetPackageColor(int puzzleNo) const {
    if (packageSprite.empty() || packageColor.empty()) return {};
    // The second modulo keeps the index in range when there are fewer colours than pictures.
    return packageColor[PackageIndex(puzzleNo) % packageColor.size()];
}
