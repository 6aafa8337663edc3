#pragma once
#include <vector>

#include "client/ui/SceneSingleton.h"
#include "client/ui/SpriteLoader.h"
#include "engine/Geometry.h"

// The interface pictures the screens share.
class UISpriteManager final : public SceneSingleton<UISpriteManager> {
public:
    engine::Sprite packageBanner1, packageBanner2;
    engine::Sprite toolTipBgSpr, toolTipBgReverseSpr;
    engine::Sprite defaultProfileTexture;
    engine::Sprite disableButtonSpr, greenButtonSpr;
    engine::Sprite coin, exp, bingoBall, coinAd, powerUpAd;
    std::vector<engine::Sprite> coinStep, powerUpStep;
    std::vector<engine::Sprite> rank;
    std::vector<engine::Sprite> item;  // by item id - 1
    std::vector<engine::Sprite> puzzleBoardSprite, puzzleSprite;
    std::vector<engine::Sprite> packageSprite;
    std::vector<engine::Color> packageColor;  // paired with packageSprite
    engine::Sprite myProfileBgSprite, userProfileBgSprite;

    void Fill(SpriteLoader& loader);

    // Clamped into the array: below 0 the first, past the end the last.
    engine::Sprite GetRankSprite(int index) const { return Clamped(rank, index); }
    engine::Sprite GetStepCoinSprite(int index) const { return Clamped(coinStep, index); }
    engine::Sprite GetStepPowerUpSprite(int index) const { return Clamped(powerUpStep, index); }
    // Invalid outside the array.
    engine::Sprite GetItemSprite(int itemIndex) const { return At(item, itemIndex - 1); }
    engine::Sprite GetPuzzleSprite(int puzzleNo) const { return At(puzzleBoardSprite, puzzleNo - 1); }
    // The pictures repeat in a cycle over the puzzle numbers.
    engine::Sprite GetPackageSprite(int puzzleNo) const;
    engine::Color GetPackageColor(int puzzleNo) const;

private:
    static engine::Sprite Clamped(const std::vector<engine::Sprite>& list, int index);
    static engine::Sprite At(const std::vector<engine::Sprite>& list, int index);
    int PackageIndex(int puzzleNo) const;
};
