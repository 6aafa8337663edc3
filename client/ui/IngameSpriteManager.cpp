/*
 * Fills every sprite field of the match from the loader by name, so calling it again replaces the
 * whole set.
 */
#include "client/ui/IngameSpriteManager.h"

void IngameSpriteManager::Fill(SpriteLoader& loader) {
    itemEmptySpr = loader.Get("itemEmptySpr");
    itemSprs = loader.PowerUps();
    freeMarkSpr = loader.Get("freeMarkSpr");
    markSpr = loader.Get("markSpr");
    freeBingoSpr = loader.Get("freeBingoSpr");
    bingoSpr = loader.Get("bingoSpr");
    resultCheck = loader.Get("resultCheck");
    resultMiss = loader.Get("resultMiss");
    resultBinoSprs = loader.Series("resultBinoSprs", 1, 4);
    rankSprs = loader.Series("rank", 0, 5);
}
